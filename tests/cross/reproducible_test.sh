#!/usr/bin/env bash
# Two clones of one commit make the same port, byte for byte, whatever the
# folders they are built in: the source tree is copied to another place (a
# path of another length), and the port is made there again, in a build
# folder of its own, by the same command, for the same architectures as the
# port NATIVE_BUILD made. Its zip must equal that one.
#
# Only what depends on the folders is made twice: the handheld builds (the
# compiler sees the paths) and the port. The native generators' pictures and
# sounds, the screenshot, the sysroot and Debian's unpacked sources are path
# independent and taken from NATIVE_BUILD (the sysroot and sources as hard
# links where they can be).
#
# Usage: tests/cross/reproducible_test.sh NATIVE_BUILD
set -euo pipefail
source_tree=$(cd "$(dirname "$0")/../.." && pwd)
native=$(realpath "${1:?usage: reproducible_test.sh NATIVE_BUILD}")
first=$native/portmaster
[ -f "$first/sparkwire.zip" ] || { echo "no port in $first: run tools/cross/portmaster.sh first" >&2; exit 2; }

scratch=$(mktemp -d /tmp/sparkwire-second-clone-XXXXXX)
trap 'rm -rf "$scratch"' EXIT
clone=$scratch/another/place/sparkwire
second=$clone/build-elsewhere
mkdir -p "$clone" "$second/generated" "$second/run/sounds" "$second/cross"

# The clone: the files git knows of (and new ones not yet committed, so that
# a change can be tried before it is; one deleted and not yet committed is
# passed over).
git -C "$source_tree" ls-files -z --cached --others --exclude-standard |
  (cd "$source_tree" && tar --null --ignore-failed-read -T - -cf - 2>/dev/null) | tar -xf - -C "$clone"

cp "$native"/generated/embedded_images.cpp "$native"/generated/embedded_icon.cpp "$second/generated/"
cp "$native"/run/sounds/*.wav "$second/run/sounds/"
arches=$(python3 -c 'import json,sys; print(" ".join(json.load(open(sys.argv[1]))["attr"]["arch"]))' \
         "$first/ports/sparkwire/port.json")
options=()
for arch in $arches; do
  cp -al "$native/cross/sysroot-$arch" "$second/cross/" 2>/dev/null || cp -a "$native/cross/sysroot-$arch" "$second/cross/"
  [ "$arch" = aarch64 ] || options+=("--$arch")
done
cp -al "$native/cross/sources" "$second/cross/" 2>/dev/null || cp -a "$native/cross/sources" "$second/cross/"

"$clone/tools/cross/portmaster.sh" "${options[@]}" --screenshot "$first/screenshot.bmp" "$second" \
  >"$scratch/portmaster.log" 2>&1 || { cat "$scratch/portmaster.log"; exit 1; }

status=0
while IFS= read -r -d '' file; do
  name=${file#"$first/ports/"}
  cmp -s "$file" "$second/portmaster/ports/$name" || { echo "differs between the clones: $name"; status=1; }
done < <(find "$first/ports" -type f -print0 | sort -z)
if cmp -s "$first/sparkwire.zip" "$second/portmaster/sparkwire.zip"; then
  echo "the same port from $source_tree and $clone: sparkwire.zip $(sha256sum <"$first/sparkwire.zip" | cut -c1-16)"
else
  echo "sparkwire.zip differs between the clones"
  status=1
fi
exit $status
