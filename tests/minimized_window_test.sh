#!/usr/bin/env bash
# A game nobody can see does not run down: the real game in a real window
# under a real window manager (openbox), a Classic game minimized right after
# a step of its energy bar and kept out of sight for two steps' time. Shown
# again, it shows the very bar it had, then carries on draining; and it still
# ends by the title menu's exit entry with status 0.
#
# Usage: minimized_window_test.sh GAME_BINARY RUN_FOLDER
set -u
game=$(realpath "$1")
run=$(realpath "$2")
. "$(dirname "$0")/lib/xsession.sh"
require_x_tools
command -v wmctrl >/dev/null || fail "wmctrl is not installed"
command -v xwininfo >/dev/null || fail "xwininfo is not installed"

ln -s "$run/font.ttf" "$scratch/font.ttf"
ln -s "$run/sounds" "$scratch/sounds"

start_display 640x480
start_window_manager
before=$(visible_windows)
(cd "$scratch" && SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy exec "$game") &
game_pid=$!
wait_new_window "$before"
wait_title_menu
title_cell=$(cell 2 4)
hold_until space differs cell "$title_cell" 2 4 || fail "no Classic game started"

# The energy bar: a column of dots beside the board, one fewer every 3.5 s.
bar() { block 61 8 6 226; }
map_state() { xwininfo -id "$window" | sed -n 's/^ *Map State: *//p'; }
now() { date +%s.%N; }
# Polls (20 s at most) until the command succeeds.
poll() { for _ in $(seq 200); do "$@" && return 0; sleep 0.1; done; return 1; }
bar_changed_from() { [ "$(bar)" != "$1" ]; }
is_mapped() { [ "$(map_state)" = IsViewable ]; }
is_unmapped() { [ "$(map_state)" != IsViewable ]; }

# One try: wait for a drain step, minimize at once, keep the window out of
# sight for 8 s (the bar would lose two dots meanwhile), show it again and
# read the bar at once. The game is seen running for a moment on either
# side; when those moments add up to 3 s or more (a starved machine), a step
# may have come in them honestly and the try says nothing: 2 is returned.
try_minimizing() {
  local seen stepped hidden shown read board
  seen=$(bar)
  poll bar_changed_from "$seen" || fail "the energy bar never drained"
  stepped=$(now)
  seen=$(bar) board=$(cell 2 4)
  xdotool windowminimize "$window"
  poll is_unmapped || fail "the window did not minimize"
  hidden=$(now)
  # The quantity under test is a stretch of time out of sight.
  sleep 8
  wmctrl -i -a "$window"
  poll is_mapped || fail "the window did not come back"
  shown=$(now)
  poll equals cell "$board" 2 4 || fail "the board did not show again"
  read=$(bar)
  local visible
  visible=$(awk -v a="$stepped" -v b="$hidden" -v c="$shown" -v d="$(now)" 'BEGIN { printf "%.2f", b - a + d - c }')
  if awk -v v="$visible" 'BEGIN { exit !(v >= 3) }'; then
    echo "the game was in sight ${visible}s around the minimizing: trying again"
    return 2
  fi
  [ "$read" = "$seen" ] || fail "the energy bar drained while the window was minimized"
  echo "in sight ${visible}s, out of sight 8s: the energy bar stood still"
  return 0
}

for attempt in 1 2 3; do
  try_minimizing
  result=$?
  [ $result = 0 ] && break
done
[ $result = 0 ] || fail "the machine was too slow to tell, three times"

# Shown again, the game goes on: the bar drains at its pace.
shown_bar=$(bar)
poll bar_changed_from "$shown_bar" || fail "the game did not carry on once shown again"

hold_until Escape equals cell "$title_cell" 2 4 || fail "escape did not lead back to the title menu"
wait_title_menu
choose_exit_entry
wait_game_end "$game_pid"
game_pid=
[ "$status" = 0 ] || fail "the game ended with status $status"
echo "passed: minimized, the game stood still; shown again, it carried on"
