#!/usr/bin/env bash
# The real game in a real X window, driven by real key presses: start a
# Classic game, turn a few tiles, leave it with Escape, then move the lamps to
# the exit entry and confirm it. The game must end with status 0 and leave a
# 60-byte scores file.
#
# Usage: real_window_test.sh GAME_BINARY RUN_FOLDER
set -u
game=$(realpath "$1")
run=$(realpath "$2")
. "$(dirname "$0")/lib/xsession.sh"
require_x_tools

start_game "$game" "$run"

wait_title_menu
title_cell=$(cell 2 4)

# Start a Classic game: the board replaces the title picture.
hold_until space differs cell "$title_cell" 2 4 || fail "no Classic game started"

# Turn a few tiles: at least one of the first three cells of the top row
# changes (a cross looks the same however it is turned).
before="$(cell 0 0) $(cell 1 0) $(cell 2 0)"
# A 0.2 s hold spans one opening of the 121 ms rotation gate and ends before
# the next one, 150 ms of animation and 121 ms later.
turn() { xdotool keydown --window "$window" space; sleep 0.2; xdotool keyup --window "$window" space; sleep 0.2; }
turn; tap Right; turn; tap Right; turn
[ "$(cell 0 0) $(cell 1 0) $(cell 2 0)" != "$before" ] || fail "no tile turned"

# Leave the game: back in the title menu after half a second.
hold_until Escape equals cell "$title_cell" 2 4 || fail "escape did not lead back to the title menu"

choose_exit_entry
wait_game_end "$game_pid"
game_pid=
[ "$status" = 0 ] || fail "the game ended with status $status"
[ -f "$scratch/scores" ] || fail "no scores file was written"
size=$(stat -c %s "$scratch/scores")
[ "$size" = 60 ] || fail "the scores file has $size bytes"
echo "passed: exit status 0, 60-byte scores file"
