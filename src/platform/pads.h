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
// mappings the game gives it (platform/browser_pads.h).

#include <SDL.h>

#include "platform/pad_layouts.h"

// The SDL_USEREVENT code the seam hands out after pads came or went. Every
// pad then starts again from rest: whatever pads held is let go.
constexpr int PAD_EVENT_CONNECTIONS_CHANGED = 0x5057;

// Before SDL starts: asks for the standard layout, unless the player's
// environment already says.
void preparePads();

// After SDL starts with its joystick subsystem: opens every pad it lists.
void openPads();

// The numbering of the events of the pad SDL calls `which`.
PadLayout padLayout(int which);

// Called by the seam before it reads SDL's event queue: picks up pads
// plugged in since the last call and lets go of pads pulled out. True when
// the pads changed; the seam then hands out the event above.
bool padConnectionsChanged();
void makePadConnectionsEvent(SDL_Event* event);
// After that event: a press for each button (and a move for each axis) that
// a pad just opened already holds, one a call; false when none is left.
bool takeHeldAtOpen(SDL_Event* event);

// The virtual binding's pads: by default pad 0 is the console's own (as the
// scripts' JOYn), pad 1 a standard pad in SDL2's layout (the scripts' PAD_
// names), and any other the console's.
constexpr int VIRTUAL_CONSOLE_PAD = 0;
constexpr int VIRTUAL_STANDARD_PAD = 1;
void setVirtualPadLayout(int which, PadLayout layout);
void resetVirtualPadLayouts();

// Queues a pad's events on the virtual binding, as scheduleJoyButton does.
void schedulePadButton(Uint32 atMs, int which, int button, bool down);
void schedulePadAxis(Uint32 atMs, int which, int axis, int value);
// Presses or releases a standard control in the numbering of pad `which`'s
// layout: a button, or an axis pushed to its end and let back to rest. False
// when that layout has no such control.
bool schedulePadControl(Uint32 atMs, int which, PadControl control, bool down);
// As if pads had been plugged in or pulled out.
void schedulePadConnectionsChanged(Uint32 atMs);
