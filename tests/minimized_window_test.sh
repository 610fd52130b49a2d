#!/usr/bin/env bash
# A game nobody can see does not run down: the real game in a real window
# under a real window manager (openbox), a Classic game minimized for more
# than two steps of its energy bar. Shown again, its bar has lost no more
# than the steps due while it was in sight, then it carries on draining; and
# it still ends by the title menu's exit entry with status 0.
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

# The energy bar beside the board: 27 dots, one fewer every 3.5 s, the lowest
# going last. A dot is there when the middle of its square has the colour of
# the lowest dot's middle.
energy_dots() {
  "$xs_python" - "$xs_fbdir/Xvfb_screen0" "$X" "$Y" "$SCALE" <<'PY'
import struct, sys
data = open(sys.argv[1], 'rb').read()
h = struct.unpack('>25I', data[:100])
pixels, line = h[0] + h[19] * 12, h[12]
x0, y0, s = (int(v) for v in sys.argv[2:5])
def middle(dot):
    x, y = 61 + 3, 8 * dot + dot // 3 + 8 + 3
    p = pixels + (y0 + y * s) * line + (x0 + x * s) * 4
    return data[p:p + 3]
print(sum(middle(dot) == middle(26) for dot in range(27)))
PY
}
map_state() { xwininfo -id "$window" | sed -n 's/^ *Map State: *//p'; }
now() { date +%s.%N; }
# Polls (20 s at most) until the command succeeds.
poll() { for _ in $(seq 200); do "$@" && return 0; sleep 0.1; done; return 1; }
is_mapped() { [ "$(map_state)" = IsViewable ]; }
is_unmapped() { [ "$(map_state)" != IsViewable ]; }

# Minimized for 8 s, the game stands still: the bar may lose only the steps
# due while it was in sight, on either side of the minimizing (at most one
# more than whole 3.5 s in that time). A game that ran on while minimized
# would lose at least two more.
# The logo beside the board, which nothing in a game changes (a circuit the
# deal closed by itself may still be clearing from the board itself).
logo() { block 0 110 56 110; }
shown_logo=$(logo)
before_read=$(now)
dots=$(energy_dots)
xdotool windowminimize "$window"
poll is_unmapped || fail "the window did not minimize"
hidden=$(now)
# The quantity under test is a stretch of time out of sight.
sleep 8
before_restore=$(now)
wmctrl -i -a "$window"
poll is_mapped || fail "the window did not come back"
# A window manager may put a restored window back elsewhere.
shown_again() { window_geometry; equals logo "$shown_logo"; }
if ! poll shown_again; then
  screenshot "$scratch/restored.ppm"
  cp "$scratch/restored.ppm" "${TMPDIR:-/tmp}/sparkwire-restored-$$.ppm"
  fail "the board did not show again (window inside at $X,$Y; the screen as it was: ${TMPDIR:-/tmp}/sparkwire-restored-$$.ppm)"
fi
shown_dots=$(energy_dots)
in_sight=$(awk -v a="$before_read" -v b="$hidden" -v c="$before_restore" -v d="$(now)" \
  'BEGIN { printf "%.2f", b - a + d - c }')
allowed=$(awk -v v="$in_sight" 'BEGIN { print int(v / 3.5) + 1 }')
echo "in sight ${in_sight}s, out of sight 8s: $dots dots before, $shown_dots after"
[ "$shown_dots" -le "$dots" ] && [ $((dots - shown_dots)) -le "$allowed" ] ||
  fail "the energy bar went from $dots to $shown_dots dots, more than the $allowed steps due in sight"

# Shown again, the game goes on: the bar drains at its pace.
drains() { [ "$(energy_dots)" -lt "$shown_dots" ]; }
poll drains || fail "the game did not carry on once shown again"

hold_until Escape equals cell "$title_cell" 2 4 || fail "escape did not lead back to the title menu"
wait_title_menu
choose_exit_entry
wait_game_end "$game_pid"
game_pid=
[ "$status" = 0 ] || fail "the game ended with status $status"
echo "passed: minimized, the game stood still; shown again, it carried on"
