// The playing screen's background: counter plates with their labels, the
// energy groove, the empty board grid and the logo in the lower left. The
// game draws the counters, energy dots, row panels and tiles over it.
#include <cmath>

#include "core/board_geometry.h"
#include "emblem.h"
#include "gfx/sprites.h"
#include "look.h"
#include "palette.h"
#include "pictures.h"

namespace {
constexpr int FINE = 4;

// Free space for the logo: left of the energy groove, below the counters.
constexpr float LOGO_LEFT = 1.0f, LOGO_RIGHT = 58.0f;

// The three counter plates, y ranges; the game's numbers go at y 16, 46, 76.
const float PLATE_Y[3][2] = {{0.5f, 29.5f}, {30.5f, 59.5f}, {60.5f, 89.5f}};

void paintPlates(Painter& p) {
    p.setFrame(0, 0);
    for (const auto& py : PLATE_Y) {
        Rect r{0.5f, py[0], 57.5f, py[1]};
        Sdf box = [r](Vec2 q) { return sdBox(q, r.x0, r.y0, r.x1, r.y1, 3.0f); };
        p.fill(r, box, verticalGradient(r.y0, rgb8(22, 34, 66), r.y1, rgb8(8, 12, 28)));
        p.fill(r, [box](Vec2 q) { return std::fabs(box(q) + 0.5f) - 0.45f; },
               verticalGradient(r.y0, rgb8(90, 170, 240), r.y1, rgb8(24, 60, 120)));
    }
}

void paintEnergyGroove(Painter& p) {
    p.setFrame(0, 0);
    Rect g{59.5f, 5.0f, 67.5f, 233.0f};
    Sdf groove = [g](Vec2 q) { return sdBox(q, g.x0, g.y0, g.x1, g.y1, 3.5f); };
    p.fill(g, groove, solid(rgb8(10, 14, 24)));
    p.fill(g, [groove](Vec2 q) { return std::fabs(groove(q) + 0.4f) - 0.4f; }, solid(rgb8(36, 48, 70)));
    for (int k = 0; k < ENERGY_MAX; ++k) {
        Vec2 c{64.0f, float(8 * k + k / 3 + 8) + 3.0f};
        p.fill(Rect{c.x - 4, c.y - 4, c.x + 4, c.y + 4}, [c](Vec2 q) { return sdCircle(q, c, 2.6f); },
               solid(rgb8(14, 40, 26)));
        p.fill(Rect{c.x - 4, c.y - 4, c.x + 4, c.y + 4}, [c](Vec2 q) { return std::fabs(sdCircle(q, c, 2.4f)) - 0.4f; },
               solid(rgb8(30, 74, 48)));
    }
}

void paintRails(Painter& p) {
    p.setFrame(0, 0);
    // The top rail starts right of the counters; the bottom one runs the full width.
    const Rect rails[2] = {{70.0f, 1.5f, 318.5f, 5.5f}, {1.5f, 234.5f, 318.5f, 238.5f}};
    for (const Rect& r : rails) {
        Sdf bar = [r](Vec2 q) { return sdBox(q, r.x0, r.y0, r.x1, r.y1, 2.0f); };
        p.fill(r, bar, [r](Vec2 q) {
            float t = clamp01((q.y - r.y0) / 4.0f);
            Rgb m = mix(rgb8(190, 198, 214), rgb8(54, 60, 76), t);
            float grain = (hash01(int(q.x * 2.0f), int(q.y * 3.0f), 9) - 0.5f) * 0.05f;
            return added(m, Rgb{grain, grain, grain});
        });
        // A live line running along the rail.
        Sdf line = [r](Vec2 q) { return sdBox(q, r.x0 + 6.0f, r.y0 + 1.6f, r.x1 - 6.0f, r.y0 + 2.4f); };
        p.fill(r, line, solid(rgb8(150, 230, 255)));
    }
}

void paintLogo(Raster& fine, Painter& p) {
    p.setFrame(0, 0);
    drawEmblem(p, Vec2{29.5f, 142.0f}, 1.0f);

    LogoStyle style;
    style.points = 15;
    style.outline = 1.0f;
    style.glow = 0.8f;
    float w1 = float(logoInkWidth("Spark", style.points));
    drawLogo(fine, FINE, (LOGO_LEFT + LOGO_RIGHT - w1) / 2.0f, 173.0f, "Spark", style);
    float w2 = float(logoInkWidth("wire", style.points));
    drawLogo(fine, FINE, (LOGO_LEFT + LOGO_RIGHT - w2) / 2.0f, 192.0f, "wire", style);
}
}  // namespace

Picture paintBoard() {
    Raster fine(SCREEN_WIDTH * FINE, SCREEN_HEIGHT * FINE);
    fine.fill(rgb8(0, 0, 0));
    Painter p(fine, FINE);
    paintPlates(p);
    paintEnergyGroove(p);
    paintRails(p);
    paintLogo(fine, p);

    Picture pic;
    pic.file = "board.bmp";
    pic.pixels = fine.reduced(FINE);
    Raster& r = pic.pixels;
    // Labels sit on their text rows, clear of the numbers the game writes below.
    const Rgb label = look::LABEL;
    drawLabelInk(r, 5, 6, "score", 11, label, look::ELECTRIC, 0.5f);
    drawLabelInk(r, 5, 33, "level", 11, label, look::ELECTRIC, 0.5f);
    drawLabelInk(r, 5, 64, "to go", 11, label, look::ELECTRIC, 0.5f);

    // The empty board: exact grey squares, exact black lines between them.
    fillExact(r, BOARD_X - 1, BOARD_Y - 1, BOARD_COLUMNS * CELL_PITCH + 1, BOARD_ROWS * CELL_PITCH + 1,
              packRgb(0, 0, 0));
    for (int c = 0; c < BOARD_COLUMNS; ++c)
        for (int row = 0; row < BOARD_ROWS; ++row)
            fillExact(r, BOARD_X + CELL_PITCH * c, BOARD_Y + CELL_PITCH * row, TILE_SIZE, TILE_SIZE, emptyCellRgb());
    pic.pinned = {emptyCellRgb(), packRgb(0, 0, 0)};
    return pic;
}
