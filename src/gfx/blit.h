#pragma once
// The two drawing primitives every screen is built from.

#include <SDL.h>
#include <SDL_ttf.h>

#include "gfx/sprites.h"

// Copies the w x h rectangle at (sx, sy) of src to (dx, dy) of dst, clipped to
// dst. A missing surface draws nothing.
int blitRegion(SDL_Surface* src, int sx, int sy, SDL_Surface* dst, int dx, int dy, int w, int h);

// blitRegion of a named sprite region.
int blitSprite(SDL_Surface* src, const SpriteRegion& region, SDL_Surface* dst, int dx, int dy);

// Renders text in color and places its top-left corner at (x, y) of dst. With
// no font (the font file was missing) nothing is drawn.
void drawText(SDL_Surface* dst, int x, int y, const char* text, SDL_Color color, TTF_Font* font);

// drawText of a number in plain decimal.
void drawNumber(SDL_Surface* dst, int x, int y, int value, SDL_Color color, TTF_Font* font);
