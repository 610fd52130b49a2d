#!/bin/bash
# Sparkwire, a puzzle game about electricity, started by PortMaster on a
# Linux handheld. The game's folder sits beside this script on the SD card:
# the game reads its font and sounds there and keeps its records in the file
# "scores" there. Its output goes to log.txt in that folder.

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
cd "$GAMEDIR" || exit 1
> "$GAMEDIR/log.txt" && exec > >(tee "$GAMEDIR/log.txt") 2>&1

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

# gptokeyb maps no keys for this game; it gives the firmware's quit hotkey,
# which ends the game with SIGTERM: the game saves its records and leaves.
$GPTOKEYB "sparkwire.${DEVICE_ARCH}" &
if type pm_platform_helper >/dev/null 2>&1; then
  pm_platform_helper "$GAMEDIR/sparkwire.${DEVICE_ARCH}"
fi
"./sparkwire.${DEVICE_ARCH}"

pm_finish
