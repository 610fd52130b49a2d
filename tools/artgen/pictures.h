#pragma once
// The seven pictures of the game, each painted by its own file.

#include <cstdint>
#include <string>
#include <vector>

#include "raster.h"

struct Picture {
    std::string file;                // name in the output folder
    Raster pixels;                   // picture scale, straight from painting
    bool keyed = false;              // uses the transparent colour
    std::vector<uint32_t> pinned;    // colours that must come out exact
};

Picture paintBoard();
Picture paintTitle();
Picture paintMenuCursor();
Picture paintTiles();
Picture paintRotate();
Picture paintBanners();
Picture paintScoreBoard();

// Colours shared exactly between pictures.
uint32_t emptyCellRgb();
uint32_t menuPanelRgb();
// Sets every pixel of a rectangle to one exact 8-bit colour, fully opaque.
void fillExact(Raster& r, int x, int y, int w, int h, uint32_t rgb);
