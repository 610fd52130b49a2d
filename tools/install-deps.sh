#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run and be tested,
# only those that are missing. The SDL 1.2 compatibility layer goes first so
# that the mixer and font packages do not pull in the old classic library.
set -euo pipefail
armhf=
if [ "${1:-}" = "--armhf" ]; then armhf=1; shift; fi

# The game alone (./play); everything for the suite, the package and its
# checks (./test).
game_packages=(libsdl1.2-compat-dev libsdl-mixer1.2-dev libsdl-ttf2.0-dev fonts-dejavu-core
               cmake g++ pkg-config)
test_packages=(googletest libgtest-dev libbenchmark-dev xvfb xdotool python3
               dpkg-dev lintian desktop-file-utils appstream man-db openbox wmctrl x11-utils
               g++-aarch64-linux-gnu qemu-user patchelf debian-archive-keyring libsdl2-dev)
packages=("${game_packages[@]}" "${test_packages[@]}")
if [ "${1:-}" = "--run-only" ]; then
  packages=("${game_packages[@]}")
elif [ "${1:-}" = "--web" ]; then
  packages=("${game_packages[@]}" libgtest-dev)
fi
# The browser version, for ./play --web and its test in ./test: Debian's
# emscripten, the font cutter and sound encoder its build uses and the
# server's python, and what fetches, checks and patches the sources of the
# libraries it compiles for the browser (tools/sources/fetch.sh); for the
# test, the two browsers it plays the page in.
web_packages=(emscripten fonttools opus-tools python3 debian-archive-keyring dpkg-dev patch)
[ "${1:-}" = "--run-only" ] || packages+=("${web_packages[@]}")
[ -n "${1:-}" ] || packages+=(chromium firefox-esr)
# The 32-bit handheld version's compiler, for ./test --armhf.
[ -z "$armhf" ] || packages+=(g++-arm-linux-gnueabihf)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
# Another install running on the machine (an unattended upgrade, a second
# checkout's suite) holds the package manager's lock: wait for it.
apt_get=("${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600)
"${apt_get[@]}" update
# The compatibility layer on its own first, then the rest.
for p in "${missing[@]}"; do
  if [ "$p" = libsdl1.2-compat-dev ]; then
    "${apt_get[@]}" install -y libsdl1.2-compat-dev
  fi
done
"${apt_get[@]}" install -y "${missing[@]}"
