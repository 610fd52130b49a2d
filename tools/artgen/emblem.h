#pragma once
// The game's emblem, a glowing lightning bolt in a metal ring: on the playing
// screen beside the word mark, and alone as the desktop icon.

#include <cstdint>
#include <vector>

#include "shapes.h"

// Paints the emblem centred at c. At scale 1 the ring's radius is 21 picture
// pixels and its glow reaches 6 further; everything grows with the scale.
void drawEmblem(Painter& p, Vec2 c, float scale);

// The emblem alone on a transparent square of size x size pixels, as
// straight-alpha RGBA bytes, top row first.
std::vector<uint8_t> paintIcon(int size);

// Icon sizes installed for the desktop, and the one the window carries.
extern const int ICON_SIZES[8];
constexpr int WINDOW_ICON_SIZE = 64;
// The web page's icons: its tab's, and those of the installed page.
constexpr int WEB_ICON_SIZES[3] = {32, 192, 512};
