#!/usr/bin/env bash
# The installed game: `cmake --install` into a scratch prefix gives the Debian
# games layout, with a font link that leads to the system's font from any
# prefix; the desktop entry, AppStream metadata, man page and changelog pass
# their validators; the licence is named wherever a packager looks; the icons are
# the right sizes and come out the same every time; and the launcher prepares
# the player's folder, answers --help and --version, refuses anything else,
# and chooses its defaults without overriding the player's own settings.
#
# The launcher is tried against a stand-in for the program that reports where
# and with what settings it was started; the real program is tried in a real
# window by the window and package tests.
#
# Usage: install_test.sh BUILD_FOLDER SOURCE_FOLDER VERSION
set -u
build=$(realpath "$1")
source=$(realpath "$2")
version=$3
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }
fatal() { echo "FAILED: $*"; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null || fatal "cmake --install failed"

# --- the layout ---
for f in games/sparkwire lib/games/sparkwire/sparkwire share/games/sparkwire/sounds/bgm.wav \
         share/games/sparkwire/sounds/closed.wav share/games/sparkwire/sounds/lose.wav \
         share/games/sparkwire/sounds/rotate.wav share/games/sparkwire/sounds/select.wav \
         share/games/sparkwire/sounds/win.wav share/applications/sparkwire.desktop \
         share/metainfo/org.sparkwire.sparkwire.metainfo.xml share/man/man6/sparkwire.6.gz \
         share/doc/sparkwire/copyright share/doc/sparkwire/changelog.gz; do
  [ -f "$prefix/$f" ] || fail "$f is not installed"
done
[ -x "$prefix/games/sparkwire" ] && [ -x "$prefix/lib/games/sparkwire/sparkwire" ] ||
  fail "the launcher or the program is not executable"
[ ! -e "$prefix/share/lintian" ] || fail "the package's lintian overrides are installed without the package"

# --- the font: a link to the system's, relative only where the prefix holds
# the system's font too, so that it leads to the font from any prefix ---
system_font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
font=$prefix/share/games/sparkwire/font.ttf
[ -L "$font" ] && [ "$(readlink "$font")" = "$system_font" ] && cmp -s "$font" "$system_font" ||
  fail "font.ttf is not a link to the system's DejaVu Sans Bold"
# Into a staging folder (as a package is made) for other prefixes: the link
# must lead to the font once the tree is in place.
while IFS='|' read -r at expected; do
  stage=$scratch/stage
  rm -rf "$stage"
  DESTDIR=$stage cmake --install "$build" --prefix "$at" >/dev/null || { fail "installing for $at failed"; continue; }
  folder=${at%/}/share/games/sparkwire
  target=$(readlink "$stage$folder/font.ttf") || { fail "$at: no font.ttf link"; continue; }
  [ "$target" = "$expected" ] || fail "$at: font.ttf leads to $target, not $expected"
  case $target in /*) ;; *) target=$folder/$target ;; esac
  [ "$(realpath -ms -- "$target")" = "$system_font" ] || fail "$at: font.ttf does not lead to the font once installed"
done <<CASES
/usr|../../fonts/truetype/dejavu/DejaVuSans-Bold.ttf
/usr/|../../fonts/truetype/dejavu/DejaVuSans-Bold.ttf
/|../../../usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
/usr/local|$system_font
/us|$system_font
/opt/sparkwire|$system_font
CASES
rm -rf "$scratch/stage"

# --- validators ---
desktop-file-validate "$prefix/share/applications/sparkwire.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$prefix/share/metainfo/org.sparkwire.sparkwire.metainfo.xml" >"$scratch/as" 2>&1 ||
  { cat "$scratch/as"; fail "appstreamcli validate"; }
man_errors=$(man --warnings -l "$prefix/share/man/man6/sparkwire.6.gz" 2>&1 >"$scratch/man.txt")
[ -z "$man_errors" ] || fail "the man page renders with warnings: $man_errors"
grep -q 'sparkwire - puzzle game' "$scratch/man.txt" || fail "the man page has no NAME line"
# The changelog reads as Debian's tools read one; its newest entry is this
# release, on the date the manual page and the AppStream metadata give.
zcat "$prefix/share/doc/sparkwire/changelog.gz" >"$scratch/changelog" || fail "changelog.gz is not gzip"
changelog() { dpkg-parsechangelog -l "$scratch/changelog" -S "$1"; }
[ "$(changelog Source)" = sparkwire ] && [ "$(changelog Version)" = "$version" ] ||
  fail "the changelog's newest entry is not sparkwire $version"
[ -n "$(changelog Changes | grep '^ *\* ')" ] || fail "the changelog's newest entry lists no changes"
release_date=$(date -u -d "$(changelog Date)" +%F)
grep -qF "<release version=\"$version\" date=\"$release_date\"/>" "$prefix/share/metainfo/org.sparkwire.sparkwire.metainfo.xml" ||
  fail "the AppStream metadata does not give the changelog's release, $version on $release_date"
grep -qF ".TH SPARKWIRE 6 \"$release_date\"" <(zcat "$prefix/share/man/man6/sparkwire.6.gz") ||
  fail "the man page does not give the changelog's date, $release_date"

# --- the licence, named wherever it is looked for ---
grep -q '^MIT License$' "$source/LICENSE" || fail "LICENSE is missing or not the MIT licence"
grep -q '<project_license>MIT</project_license>' "$prefix/share/metainfo/org.sparkwire.sparkwire.metainfo.xml" ||
  fail "the AppStream metadata does not name the MIT licence"
grep -q '^License: MIT$' "$prefix/share/doc/sparkwire/copyright" && grep -q 'Permission is hereby granted' "$prefix/share/doc/sparkwire/copyright" ||
  fail "the copyright file does not carry the MIT licence"
grep -q 'fonts-dejavu-core' "$prefix/share/doc/sparkwire/copyright" || fail "the copyright file does not say where the font comes from"
grep -qi 'MIT' "$source/README.md" || fail "the README does not name the licence"

# --- icons: each a PNG of its folder's size, the same bytes drawn again ---
for size in 16 22 24 32 48 64 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/sparkwire.png
  [ -f "$icon" ] || { fail "no ${size}x${size} icon"; continue; }
  header=$(od -An -tx1 -j12 -N14 "$icon" | tr -d ' \n')
  expected=49484452$(printf '%08x%08x' "$size" "$size")0806   # IHDR, size, 8-bit RGBA
  [ "$header" = "$expected" ] || fail "the ${size}x${size} icon is not a ${size}x${size} RGBA PNG"
done
mkdir "$scratch/icons"
"$build/sparkwire-artgen" --icons "$scratch/icons" || fail "the art generator could not draw the icons"
for size in 16 256; do
  cmp -s "$scratch/icons/sparkwire-$size.png" "$prefix/share/icons/hicolor/${size}x${size}/apps/sparkwire.png" ||
    fail "the ${size}x${size} icon came out different when drawn again"
done

# --- the launcher, against a stand-in program ---
launcher=$prefix/games/sparkwire
data=$(realpath "$prefix/share/games/sparkwire")
cat >"$prefix/lib/games/sparkwire/sparkwire" <<'STUB'
#!/bin/sh
{ pwd; for v in SDL12COMPAT_SCALE_METHOD SDL12COMPAT_SYNC_TO_VBLANK SDL12COMPAT_WINDOW_SCALING; do
    eval "printf '%s=%s\n' $v \"\${$v-(unset)}\""; done; } >"$STUB_REPORT"
STUB
export STUB_REPORT=$scratch/report
unset XDG_DATA_HOME SDL12COMPAT_SCALE_METHOD SDL12COMPAT_SYNC_TO_VBLANK SDL12COMPAT_WINDOW_SCALING DISPLAY

# Runs the launcher with a fresh home and the given environment settings.
home=
run_launcher() {
  home=$(mktemp -d "$scratch/home XXXX")
  rm -f "$STUB_REPORT"
  env HOME="$home" "$@" "$launcher" >"$scratch/out" 2>"$scratch/err"
}
reported() { grep -qxF -- "$1" "$STUB_REPORT" 2>/dev/null; }

out=$("$launcher" --help) || fail "--help did not exit 0"
for word in Controls Space Escape scores font.ttf sounds/ XDG_DATA_HOME SDL12COMPAT_SYNC_TO_VBLANK; do
  grep -qF -- "$word" <<<"$out" || fail "--help does not mention $word"
done
[ "$("$launcher" --version)" = "sparkwire $version" ] || fail "--version does not print 'sparkwire $version'"

# Anything else is refused, naming the argument, before the folder is touched.
while IFS='|' read -r args named; do
  # shellcheck disable=SC2086
  run_launcher "$launcher" $args; s=$?
  [ "$s" = 2 ] || fail "'$args' exits $s, not 2"
  grep -qF -- "unexpected argument: $named" "$scratch/err" || fail "'$args' is not refused by name"
  [ -z "$(ls -A "$home")" ] && [ ! -e "$STUB_REPORT" ] || fail "'$args' touched the home folder or started the game"
done <<'CASES'
--fullscreen|--fullscreen
-x|-x
play|play
--help --version|--version
--version extra|extra
CASES

# Odd characters in the paths change nothing.
odd="sp ace'quote\"dq \$dollar \\back"
run_launcher env XDG_DATA_HOME= >/dev/null
folder=$home/.local/share/sparkwire
reported "$folder" || fail "the game did not start in $folder"
[ "$(readlink "$folder/font.ttf")" = "$data/font.ttf" ] && [ "$(readlink "$folder/sounds")" = "$data/sounds" ] ||
  fail "the folder's links do not lead to the installed data"
mkdir -p "$scratch/$odd"
run_launcher XDG_DATA_HOME="$scratch/$odd"
reported "$scratch/$odd/sparkwire" || fail "an odd XDG_DATA_HOME was not used as it is"
[ -L "$scratch/$odd/sparkwire/sounds" ] || fail "no sounds link under an odd XDG_DATA_HOME"
run_launcher XDG_DATA_HOME=relative/path
reported "$home/.local/share/sparkwire" || fail "a relative XDG_DATA_HOME was not ignored"
mkdir -p "$scratch/$odd/home"
env -u HOME XDG_DATA_HOME= "$launcher" 2>"$scratch/err"; s=$?
[ "$s" = 1 ] && grep -q 'HOME' "$scratch/err" || fail "without HOME the launcher does not stop with a clear message"

# A link pointing elsewhere is renewed; the player's own files stay as they are.
run_launcher
folder=$home/.local/share/sparkwire
ln -sfn /nowhere "$folder/sounds"
rm "$folder/font.ttf" && echo "my font" >"$folder/font.ttf"
printf 'records' >"$folder/scores"
env HOME="$home" "$launcher" 2>"$scratch/err" || fail "the launcher failed on a second start"
[ "$(readlink "$folder/sounds")" = "$data/sounds" ] || fail "a stale sounds link was not renewed"
[ "$(cat "$folder/font.ttf")" = "my font" ] && [ ! -L "$folder/font.ttf" ] || fail "the player's own font.ttf was replaced"
grep -qF "keeping your own $folder/font.ttf" "$scratch/err" || fail "keeping the player's font.ttf was not said"
[ "$(cat "$folder/scores")" = records ] || fail "the scores were touched"

# Two launchers at once (a double click on the first start): both start the
# game, the links come out right, and nothing is written into the installed
# folders. A stand-in for ln first lets "the other launcher" make its links,
# just before this one makes its own: on a fresh folder, and on one whose
# font link is already there (a link to the sounds folder, met where a link
# was to be made, must not be written into).
installed_before=$(cd "$data" && find . | sort)
racer=$scratch/racer
mkdir "$racer"
cat >"$racer/ln" <<'FAKE'
#!/bin/sh
for name in font.ttf sounds; do
  [ -L "$RACE_FOLDER/$name" ] || "$REAL_LN" -s -- "$RACE_DATA/$name" "$RACE_FOLDER/$name"
done
exec "$REAL_LN" "$@"
FAKE
chmod +x "$racer/ln"
for start in fresh font-linked; do
  home=$(mktemp -d "$scratch/home XXXX")
  folder=$home/.local/share/sparkwire
  if [ "$start" = font-linked ]; then mkdir -p "$folder" && ln -s "$data/font.ttf" "$folder/font.ttf"; fi
  rm -f "$STUB_REPORT"
  env HOME="$home" PATH="$racer:$PATH" REAL_LN="$(command -v ln)" RACE_FOLDER="$folder" RACE_DATA="$data" \
    "$launcher" 2>"$scratch/err"; s=$?
  [ "$s" = 0 ] || fail "$start, another launcher first: exit $s: $(cat "$scratch/err")"
  reported "$folder" || fail "$start, another launcher first: the game did not start"
  [ "$(readlink "$folder/font.ttf")" = "$data/font.ttf" ] && [ "$(readlink "$folder/sounds")" = "$data/sounds" ] ||
    fail "$start, another launcher first: the links do not lead to the installed data"
  [ "$(cd "$data" && find . | sort)" = "$installed_before" ] ||
    fail "$start, another launcher first: the installed folder changed: $(cd "$data" && find . -newer "$launcher")"
  [ "$(ls -A "$folder" | sort | tr '\n' ' ')" = "font.ttf sounds " ] ||
    fail "$start, another launcher first: the folder holds $(ls -A "$folder" | tr '\n' ' ')"
done
# And for real: eight launchers started together, a few times over.
for round in 1 2; do
  home=$(mktemp -d "$scratch/home XXXX")
  pids=
  for n in 1 2 3 4 5 6 7 8; do
    env HOME="$home" STUB_REPORT="$scratch/report-$n" "$launcher" 2>"$scratch/err-$n" & pids="$pids $!"
  done
  n=0
  for pid in $pids; do
    n=$((n + 1))
    wait "$pid" || fail "round $round: launcher $n of 8 started together failed: $(cat "$scratch/err-$n")"
  done
  folder=$home/.local/share/sparkwire
  [ "$(readlink "$folder/font.ttf")" = "$data/font.ttf" ] && [ "$(readlink "$folder/sounds")" = "$data/sounds" ] ||
    fail "round $round: the links of launchers started together are wrong"
  [ "$(ls -A "$folder" | sort | tr '\n' ' ')" = "font.ttf sounds " ] ||
    fail "round $round: the folder holds $(ls -A "$folder" | tr '\n' ' ')"
done
[ "$(cd "$data" && find . | sort)" = "$installed_before" ] ||
  fail "launchers started together changed the installed folder: $(cd "$data" && find . | sort | tr '\n' ' ')"

# Defaults for the compatibility layer, unless the player set them.
while IFS='|' read -r setting expected; do
  # shellcheck disable=SC2086
  run_launcher $setting
  for e in $expected; do reported "$e" || fail "with '$setting' the game did not get $e"; done
done <<'CASES'
XDG_DATA_HOME=|SDL12COMPAT_SCALE_METHOD=nearest SDL12COMPAT_SYNC_TO_VBLANK=1 SDL12COMPAT_WINDOW_SCALING=2
SDL12COMPAT_SCALE_METHOD=linear|SDL12COMPAT_SCALE_METHOD=linear SDL12COMPAT_SYNC_TO_VBLANK=1
SDL12COMPAT_SYNC_TO_VBLANK=0|SDL12COMPAT_SYNC_TO_VBLANK=0 SDL12COMPAT_SCALE_METHOD=nearest
SDL12COMPAT_SYNC_TO_VBLANK=|SDL12COMPAT_SYNC_TO_VBLANK=
SDL12COMPAT_WINDOW_SCALING=1.5|SDL12COMPAT_WINDOW_SCALING=1.5
CASES

# The window scale: the largest whole multiple of 320 x 240 that fits the
# window manager's work area (or the screen), a title bar included.
fake=$scratch/fake-x
mkdir "$fake"
cat >"$fake/xprop" <<'FAKE'
#!/bin/sh
[ -n "$FAKE_WORKAREA" ] || exit 1
echo "_NET_WORKAREA = 0, 0, $FAKE_WORKAREA, 0, 0, $FAKE_WORKAREA"
FAKE
cat >"$fake/xdpyinfo" <<'FAKE'
#!/bin/sh
[ -n "$FAKE_SCREEN" ] || exit 1
printf 'screen #0:\n  dimensions:    %s pixels (508x285 millimeters)\n' "$FAKE_SCREEN"
FAKE
chmod +x "$fake/xprop" "$fake/xdpyinfo"
while IFS='|' read -r workarea screen expected; do
  run_launcher DISPLAY=:99 PATH="$fake:$PATH" FAKE_WORKAREA="$workarea" FAKE_SCREEN="$screen"
  reported "SDL12COMPAT_WINDOW_SCALING=$expected" ||
    fail "work area '$workarea', screen '$screen': scale $(grep SCALING "$STUB_REPORT"), not $expected"
done <<'CASES'
1920, 1050|1920x1080|4
1920, 999|1920x1080|3
1366, 738||2
1279, 1024||3
|1024x768|3
|640x480|1
|3840x2160|8
||2
CASES

[ "$failures" = 0 ] || exit 1
echo "passed: layout, validators, licence, icons and launcher"
