#!/usr/bin/env bash
# What the installed game costs when nobody touches it, beside another
# desktop puzzle game as a yardstick (pipewalker, installed here on demand):
# both run in turn on one 1920 x 1080 Xvfb screen under openbox, at the
# launcher's defaults (a 4x window, crisp pixels, in step with the display),
# and a table of CPU, presents per second and start-up time is printed.
# A benchmark, not a test: it judges nothing and takes several minutes.
#
# Usage: bench/idle_bench.sh BUILD_FOLDER
#   BENCH_SECONDS, BENCH_WINDOWS, BENCH_STARTS: see bench/idle_bench.py.
set -u
build=$(realpath "${1:?usage: bench/idle_bench.sh BUILD_FOLDER}")
here=$(dirname "$(realpath "$0")")
. "$here/../tests/lib/xsession.sh"
require_x_tools
command -v openbox >/dev/null && command -v xwininfo >/dev/null ||
  fail "openbox and xwininfo are needed (tools/install-deps.sh installs them)"

if ! command -v pipewalker >/dev/null && ! [ -x /usr/games/pipewalker ]; then
  echo "idle_bench: installing pipewalker, the yardstick" >&2
  if [ "$(id -u)" = 0 ]; then apt-get install -y pipewalker >/dev/null
  else sudo apt-get install -y pipewalker >/dev/null; fi || fail "cannot install pipewalker"
fi

cmake --install "$build" --prefix "$scratch/prefix" >/dev/null || fail "cmake --install failed"
start_display 1920x1080
start_window_manager

# Nothing of the caller's own SDL settings: the launcher's defaults decide.
unset SDL12COMPAT_WINDOW_SCALING SDL12COMPAT_SCALE_METHOD SDL12COMPAT_SYNC_TO_VBLANK \
  SDL_VIDEODRIVER SDL_AUDIODRIVER
BENCH_SCRATCH=$scratch "$xs_python" "$here/idle_bench.py" "$xs_fbdir/Xvfb_screen0" "$xs_xvfb_pid" \
  "Sparkwire+start=$scratch/prefix/games/sparkwire" "pipewalker=/usr/games/pipewalker"
