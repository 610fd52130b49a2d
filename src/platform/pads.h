#pragma once
// Game pads: which numbering their events carry, opening them, and noticing
// pads that are plugged in or pulled out while the game runs.
//
// On the desktop, on handhelds and in a web page the game runs on
// sdl12-compat, which can present every pad in SDL2's standard game
// controller layout
// (SDL12COMPAT_USE_GAME_CONTROLLERS); the game asks for it unless the player
// chose otherwise, and also asks SDL2 for the buttons by position rather than
// by label (SDL_GAMECONTROLLER_USE_BUTTON_LABELS=0), so that a Nintendo-style
// pad's bottom button is the bottom button. With the classic SDL 1.2 (the
// console's own driver), or with the setting turned off, joystick events keep
// the console's numbering. In a web page SDL2 reads the browser's pads: those
// the browser maps to its standard layout as SDL2's own, the others through
// mappings the game gives it (platform/pad_mappings.h).

#include <SDL.h>

#include "platform/pad_layouts.h"

// Before SDL starts: asks for the standard layout, unless the player's
// environment already says.
void preparePads();

// After SDL starts with its joystick subsystem: opens every pad it lists.
void openPads();

// The numbering of the events of the pad SDL calls `which`.
PadLayout padLayout(int which);

// --- for the seam itself ----------------------------------------------------

// Called by the seam before it reads SDL's event queue: picks up pads
// plugged in since the last call and lets go of pads pulled out. True when
// the pads changed; the seam then hands out PLATFORM_EVENT_PADS_CHANGED.
bool padConnectionsChanged();
// After that event: a press for each button (and a move for each axis) that
// a pad just opened already holds, one a call; false when none is left.
bool takeHeldAtOpen(SDL_Event* event);

// A pad's button pressed or let go, and an axis moved, as SDL's events.
SDL_Event padButtonEvent(int which, int button, bool down);
SDL_Event padAxisEvent(int which, int axis, int value);
