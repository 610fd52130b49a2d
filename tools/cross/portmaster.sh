#!/usr/bin/env bash
# Makes the PortMaster package of the game for aarch64 handhelds (--armhf
# adds the 32-bit version) and prints the path of the zip:
# NATIVE_BUILD/portmaster/sparkwire.zip, beside its unpacked folder. Builds
# what it needs on the way: the native build's pictures, sounds and replay
# tool (build/ by default), the sysroot and the handheld builds.
#
# Usage: tools/cross/portmaster.sh [--armhf] [NATIVE_BUILD]
set -euo pipefail
cd "$(dirname "$0")/../.."
arches=(aarch64)
if [ "${1:-}" = "--armhf" ]; then arches+=(armhf); shift; fi
native_build=${1:-build}
mkdir -p "$native_build"
native_build=$(realpath "$native_build")

builds=()
for arch in "${arches[@]}"; do
  tools/cross/build.sh "$arch" "$native_build" >&2
  builds+=("$native_build/cross/$arch")
done

# The screenshot: the native game (the same pictures) shot mid-game.
cmake --build "$native_build" -j2 --target sparkwire-replay >/dev/null
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
ln -s "$native_build/run/font.ttf" "$scratch/font.ttf"
ln -s "$native_build/run/sounds" "$scratch/sounds"
(cd "$scratch" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
   "$native_build/run/sparkwire-replay" "$OLDPWD/dist/portmaster/screenshot.script" >/dev/null)

python3 tools/cross/portmaster.py --out "$native_build/portmaster" \
  --screenshot "$scratch/screenshot.bmp" "${builds[@]}"
