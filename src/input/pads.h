#pragma once
// Standard game pads onto the button table, by position: a player who knows
// the console finds the same buttons in the same places. The bottom face
// button turns clockwise (the console's X), the right one turns
// counter-clockwise (B), the top one leaves (Y) and the left one, where the
// console's A sits, does nothing; Start pauses, Back shows the score board,
// the shoulders switch the music off and on, the d-pad and the left stick
// move, and the triggers turn the volume down (left) and up (right).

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
// coming or going let go again.
void setButtonFromPad(Button button, int state);
