#!/usr/bin/env bash
# Prepares the folder a handheld build compiles, links and is tested against:
# Debian 11's glibc 2.31 and GCC 10 runtime, SDL 2 with its headers and
# everything it loads (the firmware's part, for the tests under qemu), and
# Debian 11's SDL_ttf, which the game ships with. Everything comes from
# Debian's archive through a scratch apt configuration of its own: the
# machine's package manager and its architectures are never touched. The
# sources of the libraries the game's cross build compiles itself
# (sdl12-compat, SDL_mixer, FreeType) are fetched beside it, at their pins,
# by tools/sources/fetch.sh.
#
# Usage: tools/cross/sysroot.sh aarch64|armhf CROSS_FOLDER
# Makes CROSS_FOLDER/sysroot-ARCH and CROSS_FOLDER/sources; the downloads are
# kept in CROSS_FOLDER/apt-ARCH and CROSS_FOLDER/sources/downloads. Run
# again, it returns at once while the sysroot is complete and this script
# unchanged.
set -euo pipefail
arch=${1:?usage: sysroot.sh aarch64|armhf CROSS_FOLDER}
cross=${2:?usage: sysroot.sh aarch64|armhf CROSS_FOLDER}
case "$arch" in
  aarch64) debian_arch=arm64 ;;
  armhf) debian_arch=armhf ;;
  *) echo "sysroot.sh: unknown architecture $arch (aarch64 or armhf)" >&2; exit 2 ;;
esac
mirror=${SPARKWIRE_DEBIAN_MIRROR:-http://deb.debian.org/debian}

# Debian 11 with everything each needs: the C library to build against and
# SDL 2 with the libraries it links and the udev it finds pads with, as a
# handheld's firmware provides them.
with_dependencies=(libc6-dev libsdl2-2.0-0 libudev1)
# Taken alone. GCC 10's runtime to link against and to run with (the cross
# compiler's own is built for a newer glibc), SDL 2's headers, which
# sdl12-compat is compiled against (with the X11 headers they include), and
# Debian 11's SDL_ttf with its header.
bullseye_alone=(libgcc-10-dev libstdc++-10-dev libstdc++6 libsdl2-dev libx11-dev x11proto-dev
                libsdl-ttf2.0-0 libsdl-ttf2.0-dev)
# Compiled by the game's cross build: sdl12-compat (SDL 1.2 over the
# firmware's SDL 2), SDL_mixer with WAV support alone, and the FreeType that
# draws the game's text exactly as on the desktop.
sources=(sdl12-compat sdl-mixer1.2 freetype)

mkdir -p "$cross"
cross=$(realpath "$cross")
sysroot=$cross/sysroot-$arch
state=$cross/apt-$arch
. "$(dirname "$0")/../lib/scratch-apt.sh"
fingerprint=$(cat "$0" "$(dirname "$0")/../lib/scratch-apt.sh" | sha256sum | cut -d' ' -f1)

"$(dirname "$0")/../sources/fetch.sh" "$cross/sources" "${sources[@]}"

exec 9>"$cross/.sysroot-$arch.lock"
flock 9
if [ "$(cat "$sysroot/.prepared" 2>/dev/null)" = "$fingerprint" ]; then
  exit 0
fi

echo "sysroot.sh: preparing $sysroot from Debian's archive"
mkdir -p "$state"/{debs,sources}
scratch_apt "$state" "deb [arch=$debian_arch signed-by=$SCRATCH_APT_KEYRING] $mirror bullseye main" \
  "APT::Architecture \"$debian_arch\";" \
  "APT::Architectures { \"$debian_arch\"; };" "Acquire::GzipIndexes \"true\";" || exit 1

# Exact versions of the packages and everything they pull in, as apt would
# install them on an empty Debian 11 of this architecture.
mapfile -t resolved < <(apt-get -s -t bullseye --no-install-recommends install "${with_dependencies[@]}" |
                        awk '/^Inst /{ gsub(/[()]/, "", $3); print $2 "=" $3 }')
[ ${#resolved[@]} -gt 0 ] || { echo "sysroot.sh: apt resolved nothing" >&2; exit 1; }
wanted=("${resolved[@]}")
for p in "${bullseye_alone[@]}"; do wanted+=("$p/bullseye"); done

# The files of exactly these packages (asked from an empty folder, since apt
# leaves out what the current folder already holds); apt-get download then
# fetches only those it has not kept from an earlier run.
mkdir -p "$state/empty"
mapfile -t files < <(cd "$state/empty" && apt-get download --print-uris "${wanted[@]}" | awk '{ print $2 }')
(cd "$state/debs" && apt-get -q download "${wanted[@]}" >"$state/download.log" 2>&1) ||
  { cat "$state/download.log" >&2; exit 1; }

rm -rf "$sysroot"
mkdir -p "$sysroot"
for file in "${files[@]}"; do
  dpkg-deb -x "$state/debs/$file" "$sysroot"
done

# Links that point at absolute paths would leave the sysroot: make them relative.
find "$sysroot" -type l -lname '/*' | while read -r link; do
  ln -sfn "$(realpath -m --relative-to="$(dirname "$link")" "$sysroot$(readlink "$link")")" "$link"
done

echo "$fingerprint" >"$sysroot/.prepared"
echo "sysroot.sh: $sysroot ready ($(du -sh "$sysroot" | cut -f1))"
