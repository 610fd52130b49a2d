#pragma once
// Lettering in the game's own font, set with SDL_ttf and kept as coverage
// masks so that it can be filled, outlined and made to glow like any shape.

#include <string>

#include "raster.h"

// Opens the font file once; every later call renders with it.
bool openLettering(const std::string& fontPath);
void closeLettering();

struct Lettering {
    Mask mask;      // coverage of the glyphs, TTF_RenderText_Blended's alpha
    int ascent = 0; // from the mask's top to the baseline
};

// points at the font's own 72 dpi, so 12 points are 12 pixels to the em.
Lettering setText(const std::string& text, int points);
int textWidth(const std::string& text, int points);

// The first and last rows of the mask that hold any ink (-1 if none).
void inkRows(const Mask& m, int& first, int& last);
void inkColumns(const Mask& m, int& first, int& last);

// Text as the game itself draws it (TTF_RenderText_Solid): 1 where a glyph
// pixel is set, 0 elsewhere, the mask's top-left at the text's draw point.
Mask setTextSolid(const std::string& text, int points);
