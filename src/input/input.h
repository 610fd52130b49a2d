#pragma once
// The button table is fed by the keyboard, the console's buttons, standard
// game pads (see pads.h) and the web page's touch buttons alike; the loops
// read held levels from it and pace their actions with their own gates.

#include <SDL.h>

// Writes state (1 pressed, 0 released) into the button a key or a console
// button is mapped to; unmapped keys and buttons are ignored.
void mapKey(int keySymbol, int state);
void mapJoyButton(int button, int state);

// Drains the event queue into the button table: keys, each pad's buttons
// and axes in the numbering of its layout, and touch buttons. Closing the
// window leaves the table alone: the game is left only from its title menu
// (the seam has the records saved as it hands the request out).
void pollInput();

// Spins until at least ms milliseconds have passed; reads no input.
void delayMs(Uint32 ms);

// Waits more than ms milliseconds, keeping the button table current; after
// the first 500 ms a held rotate button ends the wait early.
void waitOrSkip(Uint32 ms);

// The repeat gate that the title menu and the cursor keys share: a held key
// acts again once more than this many milliseconds have passed.
constexpr Uint32 INPUT_REPEAT_MS = 95;

// The gate of the turns, the pause and the score board in both play loops.
constexpr Uint32 ACTION_GATE_MS = 120;

// True when more than ms milliseconds have passed from since to now, on the
// tick counter's wrapping 32-bit arithmetic.
inline bool ticksPassed(Uint32 now, Uint32 since, Uint32 ms) { return Uint32(now - since) > ms; }
