#!/usr/bin/env bash
# The package script's settings: the maintainer comes from --maintainer, else
# from SPARKWIRE_MAINTAINER, and a value that is not one "NAME <ADDRESS>" is
# refused before anything is built; the build compiles and links with the
# hardening flags of Debian's own builds. The package made with the default
# settings is checked by package_test.sh.
#
# Usage: package_settings_test.sh BUILD_FOLDER
set -u
build=$1
source=$(realpath "$(dirname "$0")/..")
package=$source/tools/package.sh
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

help=$("$package" --help) || fail "--help does not exit 0"
for word in --maintainer SPARKWIRE_MAINTAINER BUILD_FOLDER; do
  grep -qF -- "$word" <<<"$help" || fail "--help does not mention $word"
done

# Refused, by name, with nothing built.
refused() {
  local what=$1; shift
  "$package" "$@" "$scratch/never" >"$scratch/out" 2>"$scratch/err"; local s=$?
  [ "$s" = 2 ] || fail "$what: exit $s, not 2"
  [ -s "$scratch/err" ] || fail "$what: refused without a word"
  [ ! -e "$scratch/never" ] || fail "$what: a build was started"
}
newline='Some One <one@example.org>
Essential: yes'
while IFS='|' read -r what value; do
  refused "maintainer '$value'" --maintainer "$value"
done <<'CASES'
no address|Some One
no name|<one@example.org>
an address without a domain|Some One <one@localhost>
two maintainers|One <one@example.org>, Two <two@example.org>
a CMake list|One;Two <one@example.org>
a quote|Some "One" <one@example.org>
an expansion|Some ${HOME} <one@example.org>
text after the address|Some One <one@example.org> extra
CASES
refused "a maintainer of two lines" --maintainer "$newline"
SPARKWIRE_MAINTAINER=$newline refused "SPARKWIRE_MAINTAINER of two lines"
refused "--maintainer without a value" --maintainer
refused "an unknown option" --fullscreen
refused "two build folders" "$scratch/another"

# The environment's maintainer, and the option's over it.
maintainer_of() {
  local deb
  deb=$("$@" 2>"$scratch/err") || { cat "$scratch/err"; fail "$* failed"; return; }
  dpkg-deb -f "$deb" Maintainer
}
env_maintainer='Ünal Packager <packager@example.org>'
option_maintainer="O'Brien Packager <obrien@example.org>"
got=$(SPARKWIRE_MAINTAINER=$env_maintainer maintainer_of "$package" "$build")
[ "$got" = "$env_maintainer" ] || fail "SPARKWIRE_MAINTAINER gave the maintainer '$got'"
got=$(SPARKWIRE_MAINTAINER=$env_maintainer maintainer_of "$package" --maintainer "$option_maintainer" "$build")
[ "$got" = "$option_maintainer" ] || fail "--maintainer gave the maintainer '$got'"

# What the compiler and the linker were given for the game.
flags=$build/CMakeFiles/sparkwire.dir/flags.make
link=$build/CMakeFiles/sparkwire.dir/link.txt
for flag in -D_FORTIFY_SOURCE=2 -fstack-protector-strong -Wformat -Werror=format-security -O2; do
  grep -q -- "^CXX_FLAGS = .*$flag\( \|$\)" "$flags" || fail "the game is compiled without $flag"
done
for flag in -z,relro -z,now; do
  grep -q -- "-Wl,$flag\( \|$\)" "$link" || fail "the game is linked without -Wl,$flag"
done

[ "$failures" = 0 ] || exit 1
echo "passed: the package script's settings"
