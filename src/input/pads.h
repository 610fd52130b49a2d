#pragma once
// Standard game pads onto the button table, by position: a player who knows
// the console finds the same buttons in the same places. The bottom face
// button turns clockwise (the console's X), the right one turns
// counter-clockwise (B), the top one leaves (Y) and the left one, where the
// console's A sits, does nothing; Start pauses, Back shows the score board,
// the shoulders switch the music off and on, the d-pad and the left stick
// move, and the triggers turn the volume down (left) and up (right).
//
// A standard pad's press counts until one of the game's loops has looked at
// its button. The loops look only when a gate of their own opens (every 95
// or 120 ms), so a tap quicker than a gate, read as a level, would be missed
// whenever it fell between two openings; instead a button the pad lets go
// of before any loop looked at it stays held until one has. A press no loop
// looks at (leave, tapped in the title menu) is let go once the pad has let
// go, the input has been read PAD_UNREAD_READINGS times and PAD_UNREAD_MS
// have passed, so that it does not act in the next screen. Keys and the
// console's own buttons are read as levels, as the console plays.

#include "core/buttons.h"
#include "platform/pad_layouts.h"

// The console's button a standard control stands for (BUTTON_COUNT for
// none).
Button padControlButton(PadControl control);

// A standard control pressed (1) or let go (0).
void mapPadControl(PadControl control, int state);

// A button event in a standard layout.
void mapPadButton(PadLayout layout, int button, int state);

// An axis event in a standard layout, from pad `which`: the stick counts as
// pushed one way from half its travel on, and as let go once it is back
// within three eighths, so that a stick resting near the edge does not
// flicker. The triggers likewise.
void mapPadAxis(PadLayout layout, int which, int axis, int value);

// Pads came or went: lets go of every button a pad's press held, and takes
// every stick and trigger back to rest.
void releasePads();

// A button written by a pad (or by the console's own buttons), which pads
// coming or going let go again. It has the last word: a standard pad's
// press still waiting to be looked at is forgotten.
void setButtonFromPad(Button button, int state);

// At each reading of the input, before its events: `looked` says whether a
// loop has looked at the button since the last reading. Lets go of a
// standard pad's press that is over.
void notePadPressRead(Button button, bool looked);

constexpr uint32_t PAD_UNREAD_MS = 500;
constexpr int PAD_UNREAD_READINGS = 30;
