#!/usr/bin/env bash
# The browser test: builds the web version (once; later runs rebuild only
# what changed), installs the pinned test driver, and plays the page in
# Debian's Chromium. Argument: the native build tree (its replay tool and run
# folder give the pictures the page must match). SPARKWIRE_BROWSERS=firefox
# (or chromium,firefox) plays it in Firefox ESR over WebDriver BiDi instead,
# which does not pass every case yet.
# With --bench first, prints what the page costs while it idles instead.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
bench=
if [ "${1:-}" = --bench ]; then bench=1; shift; fi
native_build="$(cd "${1:?usage: run.sh [--bench] NATIVE_BUILD_DIR}" && pwd)"

for tool in /usr/bin/chromium /usr/bin/firefox-esr /usr/bin/emcc npm; do
  command -v "$tool" >/dev/null || { echo "run.sh: $tool is missing: run tools/install-deps.sh" >&2; exit 1; }
done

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

export SPARKWIRE_SITE="$root/build-web/site"
export SPARKWIRE_REPLAY="$native_build/run/sparkwire-replay"
export SPARKWIRE_RUN_DIR="$native_build/run"
export SPARKWIRE_BROWSERS="${SPARKWIRE_BROWSERS:-chromium}"
cd "$here"
[ -z "$bench" ] || exec node idle.bench.mjs
exec node --test --test-reporter=spec page.test.mjs
