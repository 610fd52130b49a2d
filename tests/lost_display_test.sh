#!/usr/bin/env bash
# The display going away under a running game: the real game in a real X
# window, a Classic game played with real key presses until a circuit closed
# and set the records, then the X server killed. The records reach the disk
# (the game had saved none before), whole, and the game ends by itself with
# a status, not by a crash.
#
# Usage: lost_display_test.sh GAME_BINARY RUN_FOLDER
set -u
game=$(realpath "$1")
run=$(realpath "$2")
here=$(dirname "$0")
. "$here/lib/xsession.sh"
require_x_tools

start_game "$game" "$run"
wait_title_menu
title_cell=$(cell 2 4)
hold_until space differs cell "$title_cell" 2 4 || fail "no Classic game started"

"$xs_python" "$here/lib/board_player.py" "$xs_fbdir/Xvfb_screen0" "$window" "$X" "$Y" 60 ||
  fail "no circuit closed within a minute of play"
[ ! -e "$scratch/scores" ] || fail "the game saved its records before the display went away"

kill "$xs_xvfb_pid"
for _ in $(seq 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game_pid" 2>/dev/null && fail "the game did not end when its display went away"
wait "$game_pid"
status=$?
game_pid=
[ "$status" -lt 128 ] ||
  fail "the game was killed by signal $((status - 128)) when its display went away: $(cat "$scratch/stderr.txt")"
[ -f "$scratch/scores" ] || fail "no scores file was written (the game ended with status $status)"
size=$(stat -c %s "$scratch/scores")
[ "$size" = 60 ] || fail "the scores file has $size bytes"
# The Classic records of one circuit from a plug to a bulb: some points, a
# link of at least the board's width, at least one bulb.
read -r best_score best_level longest_link most_bulbs <<<"$(od -An -t d4 -N 16 "$scratch/scores")"
[ "$best_score" -gt 0 ] && [ "$longest_link" -ge 6 ] && [ "$most_bulbs" -ge 1 ] ||
  fail "the scores file holds no circuit's records: $best_score $best_level $longest_link $most_bulbs"
leftover=$(find "$scratch" -name '.scores-*')
[ -z "$leftover" ] || fail "a save left $leftover behind"
echo "passed: status $status, Classic records $best_score $best_level $longest_link $most_bulbs saved"
