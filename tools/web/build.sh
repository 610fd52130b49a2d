#!/usr/bin/env bash
# Builds the browser version into build-web/: the desktop's own libraries
# compiled for the browser from Debian's sources (once; later runs rebuild
# only what changed), then, with the pictures and sounds of the native build
# NATIVE_BUILD (build/ by default), the page (build-web/site) and the replay
# tool for node (build-web/run/sparkwire-replay).
#
# Usage: tools/web/build.sh [NATIVE_BUILD]
#        tools/web/build.sh --libraries   only the libraries, which need no
#                                         native build: ./test starts them
#                                         while the native build compiles
set -euo pipefail
cd "$(dirname "$0")/../.."
libraries_only=
if [ "${1:-}" = --libraries ]; then
  libraries_only=1
  shift
fi
native_build=${1:-build}

# Debian's emscripten finds its node modules here, and starts faster with the
# system python named.
export NODE_PATH=/usr/share/nodejs EMSDK_PYTHON=/usr/bin/python3
tree=build-web
configure() {
  cmake -S . -B "$tree" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake \
    -DSPARKWIRE_NATIVE_BUILD="$(realpath -m "$native_build")" >/dev/null
}

if [ -n "$libraries_only" ]; then
  configure
  cmake --build "$tree" -j2 --target web-libraries
  exit 0
fi

[ -f "$native_build/CMakeCache.txt" ] ||
  cmake -S . -B "$native_build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$native_build" -j2 --target web-inputs
configure
cmake --build "$tree" -j2
