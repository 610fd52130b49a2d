#!/usr/bin/env bash
# Builds the browser version on the desktop's own libraries into
# build-web/stack: the libraries themselves from Debian's sources (once;
# later runs rebuild only what changed), then, with the pictures and sounds
# of the native build NATIVE_BUILD (build/ by default), the replay tool for
# node (build-web/stack/run/sparkwire-replay) and the game.
#
# Usage: tools/web/stack/build.sh [NATIVE_BUILD]
set -euo pipefail
cd "$(dirname "$0")/../../.."
native_build=${1:-build}

[ -f "$native_build/CMakeCache.txt" ] ||
  cmake -S . -B "$native_build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$native_build" -j2 --target web-inputs >/dev/null

# Debian's emscripten finds its node modules here, and starts faster with the
# system python named.
export NODE_PATH=/usr/share/nodejs EMSDK_PYTHON=/usr/bin/python3
tree=build-web/stack
cmake -S . -B "$tree" -DCMAKE_BUILD_TYPE=Release -DSPARKWIRE_WEB_STACK=ON \
  -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake \
  -DSPARKWIRE_NATIVE_BUILD="$(realpath "$native_build")" >/dev/null
cmake --build "$tree" -j2
