#!/usr/bin/env bash
# The real game in a real X window, driven by real key presses: from the title
# menu, move the lamps to the exit entry and confirm it. The game must end with
# status 0 and leave a 60-byte scores file.
#
# Usage: real_window_test.sh GAME_BINARY RUN_FOLDER
set -u
game=$(realpath "$1")
run=$(realpath "$2")
skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAILED: $*"; exit 1; }

command -v Xvfb >/dev/null || skip "Xvfb is not installed"
command -v xdotool >/dev/null || skip "xdotool is not installed"
command -v python3 >/dev/null || skip "python3 is not installed (needed to read the screen)"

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

# Prints the colour at the centre of a 19 x 19 lamp drawn at (x, y) in the game.
lamp() {
  python3 - "$fbdir/Xvfb_screen0" $((X + $1 + 9)) $((Y + $2 + 9)) <<'PY'
import struct, sys
data = open(sys.argv[1], 'rb').read()
header = struct.unpack('>25I', data[:100])
pixels = header[0] + header[19] * 12
offset = pixels + int(sys.argv[3]) * header[12] + int(sys.argv[2]) * 4
print(data[offset:offset + 3].hex())
PY
}

# Wait for the first picture: the start entry's lamp lit.
sleep 0.5
lit=$(lamp 121 158)
[ "$lit" != "$(lamp 121 195)" ] || fail "the lit lamp of the start entry looks like the unlit exit lamp"

# Up from the start entry wraps to the exit entry. A tap shorter than the
# menu's repeat time moves the lamps at most once, so tap until they move.
for _ in $(seq 20); do
  xdotool keydown --window "$window" Up; sleep 0.05; xdotool keyup --window "$window" Up
  sleep 0.15
  [ "$(lamp 121 195)" = "$lit" ] && break
done
[ "$(lamp 121 195)" = "$lit" ] || fail "the lamps never reached the exit entry"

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
