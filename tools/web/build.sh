#!/usr/bin/env bash
# Builds the browser version into build-web/site: first the pictures and
# sounds with the native generators (in NATIVE_BUILD, build/ by default), then
# the game with Debian's emscripten.
set -euo pipefail
cd "$(dirname "$0")/../.."
native_build=${1:-build}

[ -f "$native_build/CMakeCache.txt" ] ||
  cmake -S . -B "$native_build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$native_build" -j2 --target web-inputs

# Debian's emscripten finds its node modules here, and starts faster with the
# system python named.
export NODE_PATH=/usr/share/nodejs EMSDK_PYTHON=/usr/bin/python3
cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake \
  -DSPARKWIRE_NATIVE_BUILD="$(realpath "$native_build")" >/dev/null
cmake --build build-web -j2
