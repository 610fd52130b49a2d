#!/usr/bin/env bash
# The sources of the web page's libraries: Debian's source packages at their
# pins (tools/sources/fetch.sh) in FOLDER/sources, and beside them in
# FOLDER/patched a copy of each with its patches from
# tools/web/stack/patches/PACKAGE/ applied. A copy is made again, from the
# package as fetched, only when its pin or one of its patches changed, and
# then with new file times, so that everything built from it is rebuilt.
#
# Usage: tools/web/stack/sources.sh FOLDER PACKAGE...
# Prints nothing but faults.
set -euo pipefail
folder=${1:?usage: sources.sh FOLDER PACKAGE...}
shift
here=$(cd "$(dirname "$0")" && pwd)
"$here/../../sources/fetch.sh" "$folder/sources" "$@"

mkdir -p "$folder/patched"
for package in "$@"; do
  patches=()
  for patch in "$here/patches/$package"/*.patch; do
    [ -f "$patch" ] && patches+=("$patch")
  done
  stamp="$(cat "$folder/sources/$package/.pinned") patches $(cat /dev/null "${patches[@]}" | sha256sum)"
  target=$folder/patched/$package
  [ "$(cat "$target/.patched" 2>/dev/null)" != "$stamp" ] || continue
  rm -rf "$target.new"
  cp -R "$folder/sources/$package" "$target.new"
  for patch in "${patches[@]}"; do
    patch -s -p1 -F0 --no-backup-if-mismatch -d "$target.new" <"$patch" ||
      { echo "sources.sh: $patch does not apply to $package" >&2; exit 1; }
  done
  echo "$stamp" >"$target.new/.patched"
  rm -rf "$target"
  mv "$target.new" "$target"
done
