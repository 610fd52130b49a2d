#!/usr/bin/env bash
# ./play --web [--port N]: builds the browser version and serves it on
# 127.0.0.1 only, printing the address to open. The port stays the same from
# one day to the next (8642 unless told otherwise), because a browser keeps a
# page's records for its address: the same address finds them again.
set -euo pipefail
cd "$(dirname "$0")/../.."
tools/install-deps.sh --web
tools/web/build.sh build
echo "Ctrl+C stops the server."
exec python3 tools/web/serve.py build-web/site "$@"
