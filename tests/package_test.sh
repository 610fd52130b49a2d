#!/usr/bin/env bash
# The Debian package: named and described as Debian expects, depending on the
# libraries the program links and on the system font it uses instead of a
# copy, carrying the licence and the changelog, its program hardened and
# stripped as Debian's are, and clean by lintian, Debian's own checker, with
# every tag it has shown. Unpacked into a scratch folder, its launcher
# starts the game in a real window (Xvfb), the exit entry chosen with real
# keys saves a 60-byte scores in the player's folder, and nothing is written
# anywhere else. As root, it is also installed for real with apt-get, the
# installed game is played the same way, and the package is purged.
#
# Usage: package_test.sh PACKAGE.deb VERSION
set -u
deb=$(realpath "$1")
version=$2
. "$(dirname "$0")/lib/xsession.sh"
require_x_tools

# --- what the package says about itself ---
[ "$(basename "$deb")" = "sparkwire_${version}_$(dpkg --print-architecture).deb" ] ||
  fail "the package is named $(basename "$deb")"
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = sparkwire ] && [ "$(field Version)" = "$version" ] && [ "$(field Section)" = games ] ||
  fail "package name, version or section is wrong"
depends=$(field Depends)
depended=$(tr ',|' '\n\n' <<<"$depends" | sed 's/^ *//; s/ .*//')
for d in fonts-dejavu-core libsdl1.2-compat-shim libsdl-mixer1.2 libsdl-ttf2.0-0 libc6 libstdc++6; do
  grep -qxF "$d" <<<"$depended" || fail "the package does not depend on $d: $depends"
done
contents=$(dpkg-deb -c "$deb")
# A link within /usr is relative, as Debian asks.
grep -qE '^l.* \./usr/share/games/sparkwire/font\.ttf -> \.\./\.\./fonts/truetype/dejavu/DejaVuSans-Bold\.ttf$' <<<"$contents" ||
  fail "the package carries a font instead of a relative link to the system's"
! grep -E '^-' <<<"$contents" | grep -qiE '\.(ttf|otf)$' || fail "the package carries a font file"
mkdir "$scratch/root"
dpkg-deb -x "$deb" "$scratch/root" || fail "dpkg-deb -x failed"
doc=$scratch/root/usr/share/doc/sparkwire
grep -q '^License: MIT$' "$doc/copyright" || fail "the package's copyright file does not name the MIT licence"
grep -q '<project_license>MIT</project_license>' "$scratch/root/usr/share/metainfo/"*.metainfo.xml ||
  fail "the package's AppStream metadata does not name the MIT licence"
# The changelog's newest entry is this version's, and by default the package's
# maintainer is the one who signed it.
zcat "$doc/changelog.gz" >"$scratch/changelog" 2>/dev/null || fail "the package has no changelog.gz"
[ "$(dpkg-parsechangelog -l "$scratch/changelog" -S Version)" = "$version" ] ||
  fail "the changelog's newest entry is not for $version"
[ "$(field Maintainer)" = "$(dpkg-parsechangelog -l "$scratch/changelog" -S Maintainer)" ] ||
  fail "the maintainer $(field Maintainer) is not the changelog's"
echo "package: $(stat -c %s "$deb") bytes, Installed-Size $(field Installed-Size) KiB; Maintainer: $(field Maintainer); Depends: $depends"

# The program as Debian builds its own: position-independent, its relocations
# read-only and bound at start, fortified functions, the stack protector
# (lintian reads the rest off the program; this one it leaves alone), and
# stripped of symbols and the compiler's notes.
program=$scratch/root/usr/lib/games/sparkwire/sparkwire
elf=$(readelf -hdlSW --dyn-syms "$program" 2>&1)
while IFS='|' read -r what pattern; do
  grep -qE -- "$pattern" <<<"$elf" || fail "the program is not $what"
done <<'CASES'
position-independent|Type: +DYN
bound at start|\(FLAGS_1\) +Flags: .*NOW
read-only after its relocations|^ +GNU_RELRO
built with the stack protector|UND __stack_chk_fail@
built with fortified functions|UND __[a-z]+_chk@
CASES
for section in .symtab .comment .note; do
  ! grep -qF -- "] $section " <<<"$elf" || fail "the program keeps its $section section"
done

# lintian, Debian's checker, with every tag it has (informational, pedantic
# and experimental too): an error or a warning fails, the rest goes to the
# log with the package's overrides and their reasons. What the build above
# promises fails at any level.
command -v lintian >/dev/null || fail "lintian is not installed"
lintian --fail-on error,warning --display-info --pedantic --display-experimental --show-overrides \
    "$deb" >"$scratch/lintian" 2>"$scratch/lintian.err"
lintian_status=$?
sed 's/^/lintian: /' "$scratch/lintian"
[ "$lintian_status" = 0 ] && ! grep -qE '^[EW]: ' "$scratch/lintian" ||
  fail "lintian finds errors or warnings (exit $lintian_status): $(grep -v 'root privileges' "$scratch/lintian.err")"
! grep -E '^[A-Z]: ' "$scratch/lintian" | grep -qE ' (hardening-[a-z-]+|binary-has-unneeded-section|unstripped-binary-or-object) ' ||
  fail "lintian finds the program not hardened or not stripped"
echo "lintian: $(grep -cE '^[EWIPX]: ' "$scratch/lintian") tags, $(grep -c '^O: ' "$scratch/lintian") overridden"

start_display 640x480

# play_and_leave LAUNCHER HOME XDG_DATA_HOME: starts the launcher in an empty
# folder, waits for the title menu, chooses the exit entry with real keys and
# checks the records landed in the player's folder, and that neither the
# launcher nor the game had anything to say (a font or sound not found).
play_and_leave() {
  local launcher=$1 home=$2 data=$3 before
  mkdir -p "$home" "$data" "$scratch/cwd"
  before=$(visible_windows)
  (cd "$scratch/cwd" && exec env HOME="$home" XDG_DATA_HOME="$data" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
      "$launcher" 2>"$scratch/game.err") &
  game_pid=$!
  wait_new_window "$before"
  SCALE=1
  wait_title_menu
  choose_exit_entry
  wait_game_end "$game_pid"
  game_pid=
  [ "$status" = 0 ] || fail "$launcher: the game ended with status $status"
  local scores=$data/sparkwire/scores
  [ -f "$scores" ] && [ "$(stat -c %s "$scores")" = 60 ] || fail "$launcher: no 60-byte scores in $data/sparkwire"
  [ -z "$(ls -A "$scratch/cwd")" ] || fail "$launcher: wrote into the folder it was started from"
  ! grep '^sparkwire: ' "$scratch/game.err" || fail "$launcher: the game or its launcher complained"
}

# --- unpacked into a scratch folder ---
# The package's font link leads to the font of fonts-dejavu-core, the package
# it depends on: in the unpacked tree, a link to the system's stands in for it.
dependency_font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
mkdir -p "$scratch/root${dependency_font%/*}"
ln -s "$dependency_font" "$scratch/root$dependency_font"
touch "$scratch/before"
play_and_leave "$scratch/root/usr/games/sparkwire" "$scratch/home" "$scratch/data"
written=$(cd "$scratch" && find . -newer before ! -type d ! -name game.err | sort | tr '\n' ' ')
expected="./data/sparkwire/font.ttf ./data/sparkwire/scores ./data/sparkwire/sounds "
[ "$written" = "$expected" ] || fail "files written: $written (expected only $expected)"
[ -z "$(ls -A "$scratch/home")" ] || fail "the home folder was written to: $(ls -A "$scratch/home")"
echo "unpacked: the game started, the exit entry saved 60 bytes of records, nothing else written"

# Ctrl+C, a closed terminal, a desktop logging out: the launcher's game ends
# with status 0 and its records saved in the player's folder.
for signal in INT HUP TERM; do
  data=$scratch/data-$signal
  mkdir -p "$data"
  before=$(visible_windows)
  # A shell starts background jobs with Ctrl+C ignored, and the suite may run
  # under nohup; a terminal's game has all three.
  (exec env --default-signal=INT,HUP,TERM HOME="$scratch/home" XDG_DATA_HOME="$data" SDL_VIDEODRIVER=x11 \
      SDL_AUDIODRIVER=dummy "$scratch/root/usr/games/sparkwire") &
  game_pid=$!
  wait_new_window "$before"
  SCALE=1
  wait_title_menu
  kill -s "$signal" "$game_pid"
  wait_game_end "$game_pid"
  game_pid=
  [ "$status" = 0 ] || fail "SIG$signal: the game ended with status $status"
  [ "$(stat -c %s "$data/sparkwire/scores" 2>/dev/null)" = 60 ] ||
    fail "SIG$signal: no 60-byte scores in the player's folder"
done
echo "unpacked: SIGINT, SIGHUP and SIGTERM end the game with its records saved"

# --- installed for real ---
if [ "$(id -u)" != 0 ]; then
  echo "SKIPPED: installing the package with apt-get needs root (CI runs as root)"
  exit 0
fi
if dpkg -s sparkwire >/dev/null 2>&1; then
  echo "SKIPPED: sparkwire is already installed on this machine; the install check would remove it"
  exit 0
fi
apt=(apt-get -o DPkg::Lock::Timeout=900 -y -q)
purge() { DEBIAN_FRONTEND=noninteractive "${apt[@]}" purge sparkwire >>"$scratch/apt.log" 2>&1; }
installed=
trap '[ -n "$installed" ] && purge; end_session' EXIT
DEBIAN_FRONTEND=noninteractive "${apt[@]}" install "$deb" >"$scratch/apt.log" 2>&1 ||
  { tail -20 "$scratch/apt.log"; fail "apt-get install of the package failed"; }
installed=1
[ "$(/usr/games/sparkwire --version)" = "sparkwire $version" ] || fail "/usr/games/sparkwire --version"
[ -f /usr/share/applications/sparkwire.desktop ] && [ -f /usr/share/icons/hicolor/48x48/apps/sparkwire.png ] ||
  fail "no installed desktop entry or icon"
play_and_leave /usr/games/sparkwire "$scratch/home2" "$scratch/data2"
purge || { tail -20 "$scratch/apt.log"; fail "apt-get purge sparkwire failed"; }
installed=
[ ! -e /usr/games/sparkwire ] && [ ! -e /usr/share/games/sparkwire ] && [ ! -e /usr/lib/games/sparkwire ] ||
  fail "files are left after purging"
echo "installed with apt-get: the installed game started and saved its records; purged cleanly"
echo "passed: the Debian package"
