#pragma once
// The logical buttons that keyboard keys, console buttons, game pads and the
// web page's touch buttons all feed.

#include <cstdint>

enum Button {
    BTN_LEFT = 0,
    BTN_UP = 1,
    BTN_DOWN = 2,
    BTN_RIGHT = 3,
    BTN_QUIT = 4,
    BTN_ROTATE_CW = 5,
    BTN_ROTATE_CCW = 6,
    BTN_SCORES = 7,
    BTN_PAUSE = 8,
    BTN_MUSIC_OFF = 9,
    BTN_MUSIC_ON = 10,
    BTN_VOLUME_UP = 11,
    BTN_VOLUME_DOWN = 12,
    BUTTON_COUNT = 13
};

// The buttons' names, as the table of controls writes them.
constexpr const char* BUTTON_NAMES[BUTTON_COUNT] = {
    "BTN_LEFT",   "BTN_UP",     "BTN_DOWN",      "BTN_RIGHT",     "BTN_QUIT",
    "BTN_ROTATE_CW", "BTN_ROTATE_CCW", "BTN_SCORES", "BTN_PAUSE", "BTN_MUSIC_OFF",
    "BTN_MUSIC_ON", "BTN_VOLUME_UP", "BTN_VOLUME_DOWN",
};

// The table has room for 20 entries; only the first BUTTON_COUNT are ever used.
constexpr int BUTTON_TABLE_SIZE = 20;

// Game pads told apart by their sticks and triggers, and the axes read of
// each (the left stick's two, the right stick's two, unused, and the two
// triggers); a pad beyond these still presses its buttons.
constexpr int PAD_SLOTS = 8;
constexpr int PAD_AXIS_SLOTS = 6;

// A standard pad's press of a button, kept until one of the game's loops has
// looked at the button (see input/pads.h).
struct PadPress {
    int32_t unread = 0;       // pressed, and no loop has looked at the button since
    int32_t letGo = 0;        // ... and the pad has let go of it meanwhile
    uint32_t pressedAt = 0;   // the game's clock at the press
    int32_t readings = 0;     // input readings since the press
};
