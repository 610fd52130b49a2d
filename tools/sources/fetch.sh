#!/usr/bin/env bash
# Fetches Debian source packages at the versions tools/sources/pins names,
# checks each against its pinned checksum and unpacks it with Debian's
# patches applied, into a folder the build owns. Everything goes through a
# scratch apt configuration of its own: the machine's package manager is
# never touched. Run again, it does nothing for a package already unpacked
# at its pin.
#
# Usage: tools/sources/fetch.sh FOLDER PACKAGE...
# Each PACKAGE ends up in FOLDER/PACKAGE (its downloads in FOLDER/downloads);
# prints nothing but faults.
set -euo pipefail
folder=${1:?usage: fetch.sh FOLDER PACKAGE...}
shift
[ $# -gt 0 ] || { echo "usage: fetch.sh FOLDER PACKAGE..." >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../lib/scratch-apt.sh"
pins=$here/pins
mirror=${SPARKWIRE_DEBIAN_MIRROR:-http://deb.debian.org/debian}

mkdir -p "$folder"
folder=$(realpath "$folder")
exec 9>"$folder/.fetch.lock"
flock 9

pin_of() {
  awk -v name="$1" '$1 == name { print $2, $3, $4; found = 1 } END { exit !found }' "$pins" ||
    { echo "fetch.sh: $1 has no pin in $pins" >&2; exit 2; }
}

apt_ready=
prepare_apt() {
  [ -z "$apt_ready" ] || return 0
  local release sources=
  for release in $(awk '!/^#/ && NF { print $3 }' "$pins" | sort -u); do
    sources+="deb-src [signed-by=$SCRATCH_APT_KEYRING] $mirror $release main"$'\n'
  done
  scratch_apt "$folder/apt" "$sources" || exit 1
  apt_ready=1
}

mkdir -p "$folder/downloads"
for package in "$@"; do
  read -r version release checksum < <(pin_of "$package")
  stamp="$package $version $checksum"
  [ "$(cat "$folder/$package/.pinned" 2>/dev/null)" != "$stamp" ] || continue
  upstream=${version#*:}
  dsc=$folder/downloads/${package}_${upstream}.dsc
  if [ ! -f "$dsc" ] || ! echo "$checksum  $dsc" | sha256sum --quiet -c - 2>/dev/null; then
    prepare_apt
    (cd "$folder/downloads" && apt-get -q source --download-only "$package=$version" \
       >"$folder/downloads/$package.log" 2>&1) || {
      cat "$folder/downloads/$package.log" >&2
      echo "fetch.sh: Debian's archive no longer offers $package $version ($release): pin a version it has in $pins" >&2
      exit 1
    }
  fi
  echo "$checksum  $dsc" | sha256sum --quiet -c - ||
    { echo "fetch.sh: $dsc is not the one pinned in $pins" >&2; exit 1; }
  rm -rf "$folder/$package"
  # dpkg-source checks every tarball against the checksums in the .dsc.
  dpkg-source -q --no-copy -x "$dsc" "$folder/$package" >/dev/null 2>"$folder/downloads/$package.unpack.log" || {
    cat "$folder/downloads/$package.unpack.log" >&2
    exit 1
  }
  echo "$stamp" >"$folder/$package/.pinned"
done
