#pragma once
// The window's icon, the game's emblem as drawn by the art generator: a
// square of WINDOW_ICON_SIZE pixels, four bytes each (R, G, B, A), top row first.

constexpr int WINDOW_ICON_SIZE = 64;
extern const unsigned char windowIconRgba[];
extern const unsigned int windowIconRgbaSize;
