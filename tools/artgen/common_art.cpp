/*
 * Supplies packed colours for the pictures and paints flat rectangles in them.
 */
#include "gfx/sprites.h"
#include "palette.h"
#include "pictures.h"

uint32_t emptyCellRgb() { return packRgb(EMPTY_CELL_GREY, EMPTY_CELL_GREY, EMPTY_CELL_GREY); }

uint32_t menuPanelRgb() { return packRgb(16, 20, 38); }

// Red sits in bits 16 to 23, so 0xff0000 becomes 1, 0, 0 with alpha 1; pixels outside the raster
// are skipped.
void fillExact(Raster& r, int x, int y, int w, int h, uint32_t rgb) {
    Rgba v{float((rgb >> 16) & 0xff) / 255.0f, float((rgb >> 8) & 0xff) / 255.0f, float(rgb & 0xff) / 255.0f, 1.0f};
    for (int yy = y; yy < y + h; ++yy)
        for (int xx = x; xx < x + w; ++xx)
            if (r.inside(xx, yy)) r.at(xx, yy) = v;
}
