#!/usr/bin/env bash
# Makes the PortMaster port of the game for aarch64 handhelds (--armhf adds
# the 32-bit version) and prints the path of the zip:
# NATIVE_BUILD/portmaster/sparkwire.zip, beside the port's folder in the form
# PortMaster's repository takes (NATIVE_BUILD/portmaster/ports/sparkwire).
# Builds what it needs on the way: the native build's pictures, sounds and
# replay tool (build/ by default), the sysroot and the handheld builds.
#
# The port's screenshot is the native game shot mid-game
# (NATIVE_BUILD/portmaster/screenshot.bmp); --screenshot BMP takes that
# picture from elsewhere instead.
#
# Usage: tools/cross/portmaster.sh [--armhf] [--screenshot BMP] [NATIVE_BUILD]
set -euo pipefail
cd "$(dirname "$0")/../.."
arches=(aarch64)
screenshot=
while [ $# -gt 0 ]; do
  case "$1" in
    --armhf) arches+=(armhf); shift ;;
    --screenshot) screenshot=$(realpath "${2:?--screenshot needs a BMP}"); shift 2 ;;
    *) break ;;
  esac
done
native_build=${1:-build}
mkdir -p "$native_build/portmaster"
native_build=$(realpath "$native_build")

builds=()
for arch in "${arches[@]}"; do
  tools/cross/build.sh "$arch" "$native_build" >&2
  builds+=("$native_build/cross/$arch")
done

if [ -z "$screenshot" ]; then
  # The native game shows the very same pictures.
  cmake --build "$native_build" -j2 --target sparkwire-replay >/dev/null
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  ln -s "$native_build/run/font.ttf" "$scratch/font.ttf"
  ln -s "$native_build/run/sounds" "$scratch/sounds"
  (cd "$scratch" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
     "$native_build/run/sparkwire-replay" "$OLDPWD/dist/portmaster/screenshot.script" >/dev/null)
  screenshot=$native_build/portmaster/screenshot.bmp
  mv "$scratch/screenshot.bmp" "$screenshot"
fi

python3 tools/cross/portmaster.py --out "$native_build/portmaster" \
  --screenshot "$screenshot" "${builds[@]}"
