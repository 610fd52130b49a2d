#!/usr/bin/env bash
# Makes the Debian package: a game-only build for /usr with the flags
# Debian's own packages are built with, packed by cpack with its library
# dependencies worked out by dpkg-shlibdeps. Prints the path of the .deb.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
  cat <<'EOF'
Usage: tools/package.sh [--maintainer 'NAME <ADDRESS>'] [BUILD_FOLDER]

Builds the game for /usr in BUILD_FOLDER (default: build-package) and makes
BUILD_FOLDER/sparkwire_VERSION_ARCH.deb from it.

  --maintainer 'NAME <ADDRESS>'   the package's Maintainer field; default:
        the environment's SPARKWIRE_MAINTAINER, else
        "Sparkwire developers <maintainers@sparkwire.org>"
EOF
}

maintainer=${SPARKWIRE_MAINTAINER:-}
build=
while [ $# -gt 0 ]; do
  case $1 in
    -h | --help) usage; exit 0 ;;
    --maintainer)
      [ $# -ge 2 ] || { echo "package.sh: --maintainer needs a value" >&2; exit 2; }
      maintainer=$2; shift 2 ;;
    --maintainer=*) maintainer=${1#--maintainer=}; shift ;;
    -*) echo "package.sh: unknown option: $1" >&2; usage >&2; exit 2 ;;
    *)
      [ -z "$build" ] || { echo "package.sh: one build folder only: $1" >&2; exit 2; }
      build=$1; shift ;;
  esac
done
build=${build:-build-package}

# The maintainer goes into the package's control file and through CMake, so
# only one "NAME <ADDRESS>" on one line passes: no line breaks (they would
# start fields of their own), none of the characters that split or quote the
# field, and none that CMake reads as a list or an expansion.
if [ -n "$maintainer" ]; then
  one_maintainer='^[^][:cntrl:][:space:]<>,;"\\$][^][:cntrl:]<>,;"\\$]* <[A-Za-z0-9._%+-]+@[A-Za-z0-9-]+(\.[A-Za-z0-9-]+)+>$'
  [[ $maintainer =~ $one_maintainer ]] || {
    echo "package.sh: the maintainer must be one 'NAME <ADDRESS>', not: $maintainer" >&2
    exit 2
  }
  maintainer_setting=(-DSPARKWIRE_MAINTAINER="$maintainer")
else
  # The project's own maintainer, even where an earlier build chose another.
  maintainer_setting=(-USPARKWIRE_MAINTAINER)
fi

# The flags of Debian's own builds, with every hardening feature: fortified
# functions, the stack protector, format checks, read-only relocations bound
# at start (the compiler makes a position-independent program by itself).
# CMake reads no CPPFLAGS, so they go in with the compiler's, and the build
# type adds nothing of its own, as in a Debian maintainer's cmake build.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr -DSPARKWIRE_TESTS=OFF \
      -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" "${maintainer_setting[@]}" >/dev/null
cmake --build "$build" -j2 >/dev/null
rm -f "$build"/sparkwire_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
ls "$PWD/$build"/sparkwire_*.deb
