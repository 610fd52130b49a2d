#!/usr/bin/env bash
# The browser build refuses an emscripten other than the one its shims were
# made for, saying which and what to do, before it builds anything.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
toolchain=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
[ -f "$toolchain" ] || { echo "fence_test.sh: emscripten is missing: run tools/install-deps.sh" >&2; exit 1; }
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
export NODE_PATH=/usr/share/nodejs EMSDK_PYTHON=/usr/bin/python3
if cmake -S "$root" -B "$tree" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DEMSCRIPTEN_VERSION=3.1.99 \
     -DSPARKWIRE_NATIVE_BUILD="$tree/native" >"$tree/out.txt" 2>&1; then
  echo "FAIL: the web build accepted emscripten 3.1.99"
  exit 1
fi
if ! tr -s ' \n' ' ' <"$tree/out.txt" | grep -q "made for emscripten 3.1.6, and this is emscripten 3.1.99"; then
  echo "FAIL: the web build refused emscripten 3.1.99 without saying why:"
  cat "$tree/out.txt"
  exit 1
fi
echo "the web build refuses emscripten 3.1.99 and says why"
