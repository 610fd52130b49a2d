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
skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAILED: $*"; exit 1; }

command -v Xvfb >/dev/null || skip "Xvfb is not installed"
command -v xdotool >/dev/null || skip "xdotool is not installed"
# Debian's own interpreter starts fastest; the screen is read with it.
python=/usr/bin/python3
[ -x "$python" ] || python=$(command -v python3) || skip "python3 is not installed (needed to read the screen)"

work=$(mktemp -d)
fbdir=$(mktemp -d)
xvfb_pid=
game_pid=
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work" "$fbdir"
}
trap cleanup EXIT

ln -s "$run/font.ttf" "$work/font.ttf"
ln -s "$run/sounds" "$work/sounds"

# A display number nobody uses; the frame buffer goes to a file we can read.
for n in $(seq 101 160); do
  if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display=":$n"; break; fi
done
[ -n "${display:-}" ] || skip "no free X display number"
Xvfb "$display" -screen 0 640x480x24 -nolisten tcp -fbdir "$fbdir" >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
for _ in $(seq 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
xdotool getdisplaygeometry >/dev/null 2>&1 || skip "Xvfb could not start"

before=$(xdotool search --onlyvisible --name '.*' 2>/dev/null | sort)
(cd "$work" && SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy exec "$game") &
game_pid=$!

window=
for _ in $(seq 100); do
  window=$(xdotool search --onlyvisible --name '.*' 2>/dev/null | sort | comm -13 <(echo "$before") - | head -n 1)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || fail "the game opened no window"
eval "$(xdotool getwindowgeometry --shell "$window")"   # X, Y, WIDTH, HEIGHT
[ "$WIDTH" = 320 ] && [ "$HEIGHT" = 240 ] || fail "window is ${WIDTH}x${HEIGHT}, not 320x240"

# Prints a fingerprint of the w x h block at (x, y) of the game's picture.
block() {
  "$python" - "$fbdir/Xvfb_screen0" $((X + $1)) $((Y + $2)) "$3" "$4" <<'PY'
import hashlib, struct, sys
data = open(sys.argv[1], 'rb').read()
header = struct.unpack('>25I', data[:100])
pixels = header[0] + header[19] * 12
x, y, w, h = (int(v) for v in sys.argv[2:6])
rows = b''.join(data[pixels + (y + r) * header[12] + x * 4:][:w * 4] for r in range(h))
print(hashlib.md5(rows).hexdigest())
PY
}
# The centre of a 19 x 19 lamp drawn at (x, y).
lamp() { block $(($1 + 8)) $(($2 + 8)) 3 3; }
# A board cell, by column and row.
cell() { block $((120 + 25 * $1)) $((8 + 25 * $2)) 24 24; }

# Holds a key for a moment shorter than the game's repeat time.
tap() { xdotool keydown --window "$window" "$1"; sleep 0.05; xdotool keyup --window "$window" "$1"; sleep 0.15; }
# Taps a key until the condition holds, at most 20 times.
tap_until() {
  local key=$1; shift
  for _ in $(seq 20); do tap "$key"; "$@" && return 0; done
  return 1
}
differs() { [ "$($1 "${@:3}")" != "$2" ]; }
equals() { [ "$($1 "${@:3}")" = "$2" ]; }

# Wait for the first picture: the start entry's lamp lit, the exit entry's not.
# The picture counts as shown once it holds still for a moment.
for _ in $(seq 50); do
  lit=$(lamp 121 158)
  sleep 0.2
  [ "$lit" = "$(lamp 121 158)" ] && [ "$lit" != "$(lamp 121 195)" ] && break
done
[ "$lit" != "$(lamp 121 195)" ] || fail "the title menu never showed its lit start lamp"
title_cell=$(cell 2 4)

# Start a Classic game: the board replaces the title picture.
tap_until space differs cell "$title_cell" 2 4 || fail "no Classic game started"

# Turn a few tiles: at least one of the first three cells of the top row
# changes (a cross looks the same however it is turned).
before="$(cell 0 0) $(cell 1 0) $(cell 2 0)"
# A 0.2 s hold spans one opening of the 121 ms rotation gate and ends before
# the next one, 150 ms of animation and 121 ms later.
turn() { xdotool keydown --window "$window" space; sleep 0.2; xdotool keyup --window "$window" space; sleep 0.2; }
turn; tap Right; turn; tap Right; turn
[ "$(cell 0 0) $(cell 1 0) $(cell 2 0)" != "$before" ] || fail "no tile turned"

# Leave the game: back in the title menu after half a second.
tap_until Escape equals cell "$title_cell" 2 4 || fail "escape did not lead back to the title menu"

# Up from the start entry wraps to the exit entry.
tap_until Up equals lamp "$lit" 121 195 || fail "the lamps never reached the exit entry"

xdotool keydown --window "$window" space
for _ in $(seq 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game_pid" 2>/dev/null && fail "the game did not end after the exit entry"
wait "$game_pid"
status=$?
game_pid=
[ "$status" = 0 ] || fail "the game ended with status $status"
[ -f "$work/scores" ] || fail "no scores file was written"
size=$(stat -c %s "$work/scores")
[ "$size" = 60 ] || fail "the scores file has $size bytes"
echo "passed: exit status 0, 60-byte scores file"
