# Shared by the tests that drive the real game in a real X window: a private
# Xvfb display whose frame buffer can be read back, a window manager when one
# is wanted, real key presses, and probes of the game's picture.
#
# Source it from a bash script: it gives the script a scratch folder of its
# own, and on exit ends the game (game_pid), the window manager and the
# display and removes what they left.

skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAILED: $*"; exit 1; }
scratch=$(mktemp -d)
game_pid=

xs_python=/usr/bin/python3   # Debian's own interpreter starts fastest
[ -x "$xs_python" ] || xs_python=$(command -v python3) || xs_python=
xs_fbdir=
xs_xvfb_pid=
xs_wm_pid=
SCALE=1   # screen pixels per picture pixel

require_x_tools() {
  command -v Xvfb >/dev/null || skip "Xvfb is not installed"
  command -v xdotool >/dev/null || skip "xdotool is not installed"
  [ -n "$xs_python" ] || skip "python3 is not installed (needed to read the screen)"
}

# start_display WIDTHxHEIGHT: a new X display of that size. Xvfb picks a free
# display number itself and writes it down once it is ready, so that tests
# running side by side never reach for the same one.
start_display() {
  xs_fbdir=$(mktemp -d)
  local number=$scratch/display-number fd
  exec {fd}>"$number"
  Xvfb -displayfd "$fd" -screen 0 "${1}x24" -nolisten tcp -fbdir "$xs_fbdir" >/dev/null 2>&1 &
  xs_xvfb_pid=$!
  exec {fd}>&-
  for _ in $(seq 100); do [ -s "$number" ] && break; sleep 0.1; done
  [ -s "$number" ] || skip "Xvfb could not start"
  export DISPLAY=":$(head -n 1 "$number")"
  xdotool getdisplaygeometry >/dev/null 2>&1 || skip "Xvfb could not start"
}

# A real window manager (openbox), running once it has announced itself.
# With other X servers coming and going beside this one, openbox now and
# then fails to open a display that is already answering: it is started
# again then.
start_window_manager() {
  command -v openbox >/dev/null || fail "openbox is not installed"
  local attempt
  for attempt in 1 2 3; do
    # Debian's own settings, whatever the tester's home holds.
    openbox --config-file /etc/xdg/openbox/rc.xml >"$scratch/openbox.log" 2>&1 &
    xs_wm_pid=$!
    for _ in $(seq 100); do
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
      kill -0 "$xs_wm_pid" 2>/dev/null || break
      sleep 0.1
    done
  done
  fail "openbox did not start: $(cat "$scratch/openbox.log")"
}

end_session() {
  [ -n "$game_pid" ] && kill -9 "$game_pid" 2>/dev/null
  [ -n "$xs_wm_pid" ] && kill "$xs_wm_pid" 2>/dev/null
  [ -n "$xs_xvfb_pid" ] && kill "$xs_xvfb_pid" 2>/dev/null
  rm -rf "$xs_fbdir" "$scratch"
  return 0
}
trap end_session EXIT

# start_game GAME RUN_FOLDER: the game started in the scratch folder, with
# the run folder's font and sounds, on a display of 640 x 480 of its own;
# waits for its window (see wait_new_window), which must be 320 x 240.
start_game() {
  ln -s "$2/font.ttf" "$scratch/font.ttf"
  ln -s "$2/sounds" "$scratch/sounds"
  start_display 640x480
  local before
  before=$(visible_windows)
  (cd "$scratch" && SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy exec "$1" 2>"$scratch/stderr.txt") &
  game_pid=$!
  wait_new_window "$before"
  [ "$WIDTH" = 320 ] && [ "$HEIGHT" = 240 ] || fail "window is ${WIDTH}x${HEIGHT}, not 320x240"
}

# The game's windows that are shown (SDL names their class after the program).
visible_windows() { xdotool search --onlyvisible --class '^sparkwire$' 2>/dev/null | sort; }

# wait_new_window BEFORE: the first of the game's visible windows not in the
# list BEFORE; sets window, and X, Y, WIDTH and HEIGHT of its inside.
wait_new_window() {
  window=
  for _ in $(seq 100); do
    window=$(visible_windows | comm -13 <(echo "$1") - | head -n 1)
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || fail "the game opened no window"
  window_geometry
}

# Where the window's inside is on the screen, even inside a frame.
window_geometry() {
  eval "$(xwininfo -id "$window" | sed -n \
    -e 's/^ *Absolute upper-left X: *\(-*[0-9]*\)/X=\1/p' \
    -e 's/^ *Absolute upper-left Y: *\(-*[0-9]*\)/Y=\1/p' \
    -e 's/^ *Width: *\([0-9]*\)/WIDTH=\1/p' \
    -e 's/^ *Height: *\([0-9]*\)/HEIGHT=\1/p')"
}

# A screenshot of the whole screen as a PPM file.
screenshot() {
  "$xs_python" - "$xs_fbdir/Xvfb_screen0" "$1" <<'PY'
import struct, sys
data = open(sys.argv[1], 'rb').read()
h = struct.unpack('>25I', data[:100])
pixels, w, hgt, line = h[0] + h[19] * 12, h[4], h[5], h[12]
out = bytearray(b'P6 %d %d 255\n' % (w, hgt))
for y in range(hgt):
    row = data[pixels + y * line:][:w * 4]
    for x in range(w):
        out += bytes((row[4 * x + 2], row[4 * x + 1], row[4 * x]))
open(sys.argv[2], 'wb').write(out)
PY
}

# Prints a fingerprint of the w x h block at picture pixel (x, y) of the
# game's picture, SCALE screen pixels to a picture pixel.
block() {
  "$xs_python" - "$xs_fbdir/Xvfb_screen0" $((X + $1 * SCALE)) $((Y + $2 * SCALE)) \
      $(($3 * SCALE)) $(($4 * SCALE)) <<'PY'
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

# Holds a key for a moment shorter than the game's repeat time (96 ms), so
# that it moves the lamps or the cursor once at most.
tap() { xdotool keydown --window "$window" "$1"; sleep 0.08; xdotool keyup --window "$window" "$1"; sleep 0.15; }
# Holds a key down until the condition holds (at most 4 s), then lets go and
# tells whether it still holds: a game starved of the processor, whose passes
# may be longer than any tap, sees the press however slowly it runs.
hold_until() {
  local key=$1; shift
  xdotool keydown --window "$window" "$key"
  for _ in $(seq 80); do "$@" && break; sleep 0.05; done
  xdotool keyup --window "$window" "$key"
  sleep 0.3
  "$@"
}
differs() { [ "$($1 "${@:3}")" != "$2" ]; }
equals() { [ "$($1 "${@:3}")" = "$2" ]; }

# Waits for the title menu's first picture: the start entry's lamp lit, the
# exit entry's not, the picture holding still for a whole second (a game
# starved of the processor can hold a half-faded picture for a moment).
# Sets lit to the lit lamp.
wait_title_menu() {
  local picture previous= steady=0
  for _ in $(seq 80); do
    lit=$(lamp 121 158)
    picture="$lit $(lamp 121 195) $(cell 2 4)"
    if [ "$picture" = "$previous" ] && [ "$lit" != "$(lamp 121 195)" ]; then
      steady=$((steady + 1))
      [ "$steady" -ge 4 ] && return 0
    else
      steady=0
    fi
    previous=$picture
    sleep 0.25
  done
  fail "the title menu never showed its lit start lamp and held still"
}

# Moves the lamps one entry with the key: held until the lamps move, however
# slowly the game runs, and let go at once. A game starved of the processor
# may take one more step before the key is let go; the loop below copes.
step_lamps() {
  local before
  before=$(block 83 157 170 57)
  xdotool keydown --window "$window" "$1"
  for _ in $(seq 80); do [ "$(block 83 157 170 57)" != "$before" ] && break; sleep 0.02; done
  xdotool keyup --window "$window" "$1"
  sleep 0.2
}

# From the title menu, moves the lamps to the exit entry (up from the start
# entry wraps to it) and confirms it.
choose_exit_entry() {
  for _ in $(seq 20); do equals lamp "$lit" 121 195 && break; step_lamps Up; done
  equals lamp "$lit" 121 195 || fail "the lamps never reached the exit entry"
  xdotool keydown --window "$window" space
}

# wait_game_end PID: waits for the game to end by itself; sets status.
wait_game_end() {
  for _ in $(seq 100); do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$1" 2>/dev/null && fail "the game did not end after the exit entry"
  wait "$1"
  status=$?
}

# picture_in X Y W H S: finds the game's picture inside that area of the
# screen (everything not black) and prints "LEFT TOP WIDTH HEIGHT CRISP",
# CRISP being 1 when every S x S block of the picture holds one colour (the
# picture scaled by whole pixels with nothing blended).
picture_in() {
  "$xs_python" - "$xs_fbdir/Xvfb_screen0" "$@" <<'PY'
import struct, sys
data = open(sys.argv[1], 'rb').read()
h = struct.unpack('>25I', data[:100])
pixels, line = h[0] + h[19] * 12, h[12]
x0, y0, w, hgt, s = (int(v) for v in sys.argv[2:7])
def px(x, y):
    p = pixels + y * line + x * 4
    return data[p:p + 3]
black = b'\0\0\0'
rows = [y for y in range(y0, y0 + hgt) if any(px(x, y) != black for x in range(x0, x0 + w, 3))]
cols = [x for x in range(x0, x0 + w) if any(px(x, y) != black for y in range(y0, y0 + hgt, 3))]
if not rows or not cols:
    print('0 0 0 0 0'); sys.exit()
left, top, width, height = cols[0], rows[0], cols[-1] - cols[0] + 1, rows[-1] - rows[0] + 1
crisp = 1
for by in range(top, top + height - s + 1, s):
    for bx in range(left, left + width - s + 1, s):
        c = px(bx, by)
        if any(px(bx + i, by + j) != c for j in range(s) for i in range(s)):
            crisp = 0
            break
    if not crisp:
        break
print(left, top, width, height, crisp)
PY
}
