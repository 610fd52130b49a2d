#!/usr/bin/env bash
# The browser test: builds the web version (once; later runs rebuild only
# what changed), installs the pinned test driver, and plays the page in
# Debian's Chromium and Firefox ESR (Firefox over WebDriver BiDi).
#
#   run.sh NATIVE_BUILD [BROWSER...]   builds, then plays the page in each
#                                      BROWSER (chromium, firefox; both by default)
#   run.sh --prepare NATIVE_BUILD      only installs the driver and builds
#   run.sh --built NATIVE_BUILD BROWSER...
#                                      only plays the page as built: the suite
#                                      builds once, then runs each browser as a
#                                      test of its own
#   run.sh --bench NATIVE_BUILD [BROWSER...]
#                                      prints what the page costs while it
#                                      idles and plays instead
#
# NATIVE_BUILD is the native build tree: its replay tool and run folder give
# the pictures the page must match.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
mode=all
case "${1:-}" in
  --prepare|--built|--bench) mode=${1#--}; shift ;;
esac
native_build="$(cd "${1:?usage: run.sh [--prepare | --built | --bench] NATIVE_BUILD [BROWSER...]}" && pwd)"
shift
browsers=("$@")
[ ${#browsers[@]} -gt 0 ] || browsers=(chromium firefox)

for tool in /usr/bin/chromium /usr/bin/firefox-esr /usr/bin/emcc npm; do
  command -v "$tool" >/dev/null || { echo "run.sh: $tool is missing: run tools/install-deps.sh" >&2; exit 1; }
done

if [ "$mode" != built ]; then
  # The driver as the lock file pins it, installed again only when the lock
  # file changes.
  stamp="$here/node_modules/.installed-lock.json"
  if ! cmp -s "$here/package-lock.json" "$stamp"; then
    (cd "$here" && npm ci --no-audit --no-fund --loglevel=error)
    cp "$here/package-lock.json" "$stamp"
  fi

  start=$SECONDS
  "$root/tools/web/build.sh" "$native_build"
  echo "# web build: $((SECONDS - start)) s"
fi
[ "$mode" != prepare ] || exit 0

export SPARKWIRE_SITE="$root/build-web/site"
export SPARKWIRE_REPLAY="$native_build/run/sparkwire-replay"
export SPARKWIRE_RUN_DIR="$native_build/run"
SPARKWIRE_BROWSERS="$(IFS=,; echo "${browsers[*]}")"
export SPARKWIRE_BROWSERS
cd "$here"
[ "$mode" != bench ] || exec node idle.bench.mjs
tests=(page.test.mjs)
[ "$mode" = built ] || tests+=(harness.test.mjs)
exec node --test "${tests[@]}"
