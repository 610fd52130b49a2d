#!/usr/bin/env bash
# Builds the game for a handheld into NATIVE_BUILD/cross/ARCH (the run folder
# is its run/): first the pictures, icon and sounds with the native
# generators of NATIVE_BUILD (build/ by default), then the sysroot
# (tools/cross/sysroot.sh), then the game with Debian's cross compiler.
#
# A NATIVE_BUILD that is no build tree but holds the generators' output
# (generated/embedded_*.cpp and run/sounds/, copied from another build) is
# taken as it is.
#
# Usage: tools/cross/build.sh aarch64|armhf [NATIVE_BUILD]
set -euo pipefail
cd "$(dirname "$0")/../.."
arch=${1:?usage: build.sh aarch64|armhf [NATIVE_BUILD]}
native_build=${2:-build}
[ -f "cmake/toolchains/$arch.cmake" ] || { echo "build.sh: no toolchain for $arch" >&2; exit 2; }

if [ -f "$native_build/CMakeCache.txt" ] || [ ! -f "$native_build/generated/embedded_images.cpp" ]; then
  [ -f "$native_build/CMakeCache.txt" ] ||
    cmake -S . -B "$native_build" -DCMAKE_BUILD_TYPE=Release -DSPARKWIRE_TESTS=OFF >/dev/null
  cmake --build "$native_build" -j2 --target cross-inputs >/dev/null
fi
native_build=$(realpath "$native_build")

tools/cross/sysroot.sh "$arch" "$native_build/cross"
cmake -S . -B "$native_build/cross/$arch" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchains/$arch.cmake" \
  -DSPARKWIRE_SYSROOT="$native_build/cross/sysroot-$arch" \
  -DSPARKWIRE_NATIVE_BUILD="$native_build" -DSPARKWIRE_SOURCES="$native_build/cross/sources" >/dev/null
cmake --build "$native_build/cross/$arch" -j2
