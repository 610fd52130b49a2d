#!/usr/bin/env bash
# The installed launcher's window under a real window manager (openbox) on a
# 1920 x 1080 screen: it opens at the largest whole multiple of 320 x 240 that
# fits (4, a title bar included) with crisp pixels and the emblem as its icon;
# it cannot be made smaller than the picture; maximized and full screen, the
# picture is scaled by whole pixels and centred; the keys still work, and the
# exit entry saves the records in the player's folder.
#
# Usage: window_fit_test.sh BUILD_FOLDER
set -u
build=$(realpath "$1")
. "$(dirname "$0")/lib/xsession.sh"
require_x_tools
command -v wmctrl >/dev/null || fail "wmctrl is not installed"
command -v xwininfo >/dev/null || fail "xwininfo is not installed"
cmake --install "$build" --prefix "$scratch/prefix" >/dev/null || fail "cmake --install failed"
mkdir "$scratch/home"

start_display 1920x1080
start_window_manager
before=$(visible_windows)
env -u SDL12COMPAT_WINDOW_SCALING -u SDL12COMPAT_SCALE_METHOD -u SDL12COMPAT_SYNC_TO_VBLANK \
    HOME="$scratch/home" XDG_DATA_HOME= SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
    "$scratch/prefix/games/sparkwire" &
game_pid=$!
wait_new_window "$before"

# Checks that the picture fills a SCALE-times area centred in the window's
# inside, and points the probes at it.
expect_picture() {
  local what=$1
  window_geometry
  SCALE=$2
  read -r left top width height crisp <<<"$(picture_in "$X" "$Y" "$WIDTH" "$HEIGHT" "$SCALE")"
  local want_left=$((X + (WIDTH - 320 * SCALE) / 2)) want_top=$((Y + (HEIGHT - 240 * SCALE) / 2))
  [ "$width" = $((320 * SCALE)) ] && [ "$height" = $((240 * SCALE)) ] ||
    fail "$what: the picture is ${width}x${height}, not $((320 * SCALE))x$((240 * SCALE))"
  [ $((left - want_left)) -ge -1 ] && [ $((left - want_left)) -le 1 ] &&
    [ $((top - want_top)) -ge -1 ] && [ $((top - want_top)) -le 1 ] ||
    fail "$what: the picture is at ($left, $top), not centred at ($want_left, $want_top)"
  [ "$crisp" = 1 ] || fail "$what: the pixels are not crisp ${SCALE}x${SCALE} blocks"
  X=$left Y=$top
  echo "$what: window ${WIDTH}x${HEIGHT}, picture ${width}x${height} at ($left, $top), crisp"
}

window_geometry
[ "$WIDTH" = 1280 ] && [ "$HEIGHT" = 960 ] || fail "the window opened at ${WIDTH}x${HEIGHT}, not 1280x960"
SCALE=4
wait_title_menu
expect_picture "opened" 4

# The window's icon is the installed 64 x 64 icon, pixel for pixel.
xprop -id "$window" -f _NET_WM_ICON 32c _NET_WM_ICON >"$scratch/icon" 2>&1
"$xs_python" - "$scratch/icon" "$scratch/prefix/share/icons/hicolor/64x64/apps/sparkwire.png" <<'PY' ||
import struct, sys, zlib
shown = [int(v) for v in open(sys.argv[1]).read().split('=', 1)[1].split(',')]
png = open(sys.argv[2], 'rb').read()
at, idat = 8, b''
while at < len(png):
    length, kind = struct.unpack('>I4s', png[at:at + 8])
    if kind == b'IDAT':
        idat += png[at + 8:at + 8 + length]
    at += 12 + length
raw = zlib.decompress(idat)
pixels = []
for y in range(64):
    row = raw[y * 257 + 1:(y + 1) * 257]   # each row led by its filter byte, 0
    for x in range(64):
        r, g, b, a = row[4 * x:4 * x + 4]
        pixels.append(a << 24 | r << 16 | g << 8 | b)
sys.exit(0 if shown == [64, 64] + pixels else 1)
PY
  fail "the window's icon is not the installed 64x64 icon: $(head -c 120 "$scratch/icon")"

# The window never gets smaller than the picture: asked for less, it keeps
# 320 x 240 in that direction, and the whole picture shows at 1x, centred.
is_size() { window_geometry; [ "$WIDTH" = "$1" ] && [ "$HEIGHT" = "$2" ]; }
shows_whole_picture() {
  window_geometry
  read -r left top width height crisp <<<"$(picture_in "$X" "$Y" "$WIDTH" "$HEIGHT" 1)"
  [ "$width" = 320 ] && [ "$height" = 240 ] && [ "$crisp" = 1 ] &&
    [ "$left" = $((X + (WIDTH - 320) / 2)) ] && [ "$top" = $((Y + (HEIGHT - 240) / 2)) ]
}
for asked in "160 120 320 240" "160 240 320 240" "640 100 640 240"; do
  read -r ask_w ask_h want_w want_h <<<"$asked"
  xdotool windowsize "$window" "$ask_w" "$ask_h"
  for _ in $(seq 50); do is_size "$want_w" "$want_h" && break; sleep 0.1; done
  is_size "$want_w" "$want_h" ||
    fail "asked for ${ask_w}x${ask_h}, the window became ${WIDTH}x${HEIGHT}, not ${want_w}x${want_h}"
  for _ in $(seq 50); do shows_whole_picture && break; sleep 0.1; done
  expect_picture "asked for ${ask_w}x${ask_h}" 1
done

wmctrl -i -r "$window" -b add,maximized_vert,maximized_horz
for _ in $(seq 50); do window_geometry; [ "$WIDTH" -gt 1280 ] && break; sleep 0.1; done
[ "$WIDTH" = 1920 ] || fail "maximize left the window ${WIDTH}x${HEIGHT}"
sleep 0.5
expect_picture "maximized" 4

wmctrl -i -r "$window" -b remove,maximized_vert,maximized_horz
wmctrl -i -r "$window" -b add,fullscreen
for _ in $(seq 50); do window_geometry; [ "$HEIGHT" = 1080 ] && break; sleep 0.1; done
[ "$WIDTH" = 1920 ] && [ "$HEIGHT" = 1080 ] || fail "full screen left the window ${WIDTH}x${HEIGHT}"
sleep 0.5
expect_picture "full screen" 4
screenshot "${SCREENSHOT:-/dev/null}"

# The keys reach the full-screen game: leave it from the title menu.
wait_title_menu
choose_exit_entry
wait_game_end "$game_pid"
game_pid=
[ "$status" = 0 ] || fail "the game ended with status $status"
scores=$scratch/home/.local/share/sparkwire/scores
[ -f "$scores" ] && [ "$(stat -c %s "$scores")" = 60 ] || fail "no 60-byte scores in the player's folder"
echo "passed: whole-multiple window, maximized and full screen pictures, icon, records"
