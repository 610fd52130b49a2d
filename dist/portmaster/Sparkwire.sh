#!/bin/bash
# Sparkwire, a puzzle game about electricity, started by PortMaster on a
# Linux handheld. The game's folder sits beside this script on the SD card:
# the game reads its font and sounds there and keeps its records in the file
# "scores" there. Its output goes to log.txt in that folder. When the card
# cannot be written there, the records and the log go to the player's own
# folder, and the log's first line says where.

XDG_DATA_HOME=${XDG_DATA_HOME:-$HOME/.local/share}

if [ -d "/opt/system/Tools/PortMaster/" ]; then
  controlfolder="/opt/system/Tools/PortMaster"
elif [ -d "/opt/tools/PortMaster/" ]; then
  controlfolder="/opt/tools/PortMaster"
elif [ -d "$XDG_DATA_HOME/PortMaster/" ]; then
  controlfolder="$XDG_DATA_HOME/PortMaster"
else
  controlfolder="/roms/ports/PortMaster"
fi

source "$controlfolder/control.txt"
[ -f "$controlfolder/mod_${CFW_NAME}.txt" ] && source "$controlfolder/mod_${CFW_NAME}.txt"
get_controls

GAMEDIR="/$directory/ports/sparkwire"
GAME="sparkwire.${DEVICE_ARCH}"

# A folder the game can keep its records in: a new file must be able to
# take the place of "scores" there. The game's own folder when it can; when
# the card is mounted read-only (or the folder is not ours), a folder of the
# player's own with links to the game's font and sounds.
writable() {
  local probe
  probe=$(mktemp "$1/.sparkwire-probe.XXXXXX" 2>/dev/null) || return 1
  rm -f "$probe"
}
RUNDIR="$GAMEDIR"
records_note=
if ! writable "$GAMEDIR"; then
  RUNDIR="$XDG_DATA_HOME/sparkwire"
  if mkdir -p "$RUNDIR" 2>/dev/null && writable "$RUNDIR"; then
    ln -sfn "$GAMEDIR/font.ttf" "$RUNDIR/font.ttf"
    ln -sfn "$GAMEDIR/sounds" "$RUNDIR/sounds"
    # The records so far come along the first time.
    [ -e "$RUNDIR/scores" ] || [ ! -f "$GAMEDIR/scores" ] || cp "$GAMEDIR/scores" "$RUNDIR/scores"
    records_note="Sparkwire: $GAMEDIR cannot be written; the records are kept in $RUNDIR/scores"
  else
    RUNDIR="$GAMEDIR"
    records_note="Sparkwire: neither $GAMEDIR nor $XDG_DATA_HOME/sparkwire can be written; the records of this game cannot be kept"
  fi
fi

cd "$RUNDIR" || exit 1
> "$RUNDIR/log.txt" && exec > >(tee "$RUNDIR/log.txt") 2>&1
[ -z "$records_note" ] || echo "$records_note"

# The libraries the game brings (SDL 1.2 over the firmware's SDL 2, its
# mixer and font renderer) come first.
export LD_LIBRARY_PATH="$GAMEDIR/libs.${DEVICE_ARCH}${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
export SDL_GAMECONTROLLERCONFIG="$sdl_controllerconfig"
# The pad reaches the game in SDL 2's standard controller layout, which the
# game maps by position onto the buttons of the console it was made for.
export SDL12COMPAT_USE_GAME_CONTROLLERS=1
# Crisp pixels, at the largest whole multiple of 320 x 240 the screen holds,
# presented in step with the display.
export SDL12COMPAT_SCALE_METHOD=nearest
scale=$(( DISPLAY_WIDTH / 320 < DISPLAY_HEIGHT / 240 ? DISPLAY_WIDTH / 320 : DISPLAY_HEIGHT / 240 ))
export SDL12COMPAT_WINDOW_SCALING=$(( scale > 1 ? scale : 1 ))
export SDL12COMPAT_SYNC_TO_VBLANK=1

# PortMaster's installer puts the files' modes back only on some card
# formats; elsewhere the game arrives without its run bit.
[ -x "$GAMEDIR/$GAME" ] || $ESUDO chmod +x "$GAMEDIR/$GAME"

# gptokeyb maps no keys for this game; it gives the firmware's quit hotkey,
# which ends the game with SIGTERM: the game saves its records and leaves.
$GPTOKEYB "$GAME" &
if type pm_platform_helper >/dev/null 2>&1; then
  pm_platform_helper "$GAMEDIR/$GAME"
fi
"$GAMEDIR/$GAME"
status=$?

pm_finish
exit $status
