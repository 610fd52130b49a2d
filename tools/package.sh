#!/usr/bin/env bash
# Makes the Debian package: a game-only build for /usr, packed by cpack with
# its library dependencies worked out by dpkg-shlibdeps. Prints the path of
# the .deb.
#
# Usage: tools/package.sh [BUILD_FOLDER]   (default: build-package)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-package}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
      -DSPARKWIRE_TESTS=OFF >/dev/null
cmake --build "$build" -j2 >/dev/null
rm -f "$build"/sparkwire_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
ls "$PWD/$build"/sparkwire_*.deb
