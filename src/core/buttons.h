#pragma once
// The logical buttons that keyboard keys and console buttons both feed.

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

// The table has room for 20 entries; only the first BUTTON_COUNT are ever used.
constexpr int BUTTON_TABLE_SIZE = 20;
