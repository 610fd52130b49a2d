// The title screen and the lit menu lamp. The game restores the lamp area and
// the mode slot from this picture, draws the lit lamp over the unlit ones and
// writes the mode name into the slot.
#include <cmath>

#include "gfx/sprites.h"
#include "look.h"
#include "palette.h"
#include "pictures.h"
#include "text.h"

namespace {
// Used by both pictures here, so the lit and unlit lamps are reduced from the same fine scale.
constexpr int FINE = 4;

// Lamp points of the three entries, left and right.
const int LAMPS[6][2] = {{121, 158}, {185, 158}, {84, 174}, {233, 174}, {121, 195}, {185, 195}};
// The slot where the game writes the mode name.
constexpr int SLOT_X = 166, SLOT_Y = 178, SLOT_W = 52, SLOT_H = 13;
// The menu panel around all entries.
constexpr float MENU_X0 = 66.0f, MENU_Y0 = 148.0f, MENU_X1 = 270.0f, MENU_Y1 = 222.0f;

// Overwrites every pixel with an opaque colour, so it has to come before anything else is drawn.
void paintBackdrop(Painter& p, Raster& fine) {
    for (int y = 0; y < fine.height; ++y)
        for (int x = 0; x < fine.width; ++x) {
            float px = (float(x) + 0.5f) / FINE, py = (float(y) + 0.5f) / FINE;
            // An ellipse centred on (160, 70): the glow is 1 there and about 0.11 one unit out,
            // 190 pixels sideways or 130 down.
            float dx = (px - 160.0f) / 190.0f, dy = (py - 70.0f) / 130.0f;
            float glow = std::exp(-(dx * dx + dy * dy) * 2.2f);
            Rgb c = mix(look::NIGHT, rgb8(18, 40, 92), glow * 0.8f);
            fine.at(x, y) = Rgba{c.r, c.g, c.b, 1.0f};
        }
    drawCircuitTraces(p, Rect{0, 0, 320, 240}, 5, 0.13f);
}

// A streak of light under the logo with a spark at its middle.
void paintFlare(Raster& fine, float y) {
    // The rows are not limited to the raster here, so y should stay at least 10 pixels from the
    // top and bottom, the reach of the spark below. At 6 pixels off the line the halo has dropped
    // to about 0.005, so little is cut away.
    for (int fy = int((y - 6.0f) * FINE); fy < int((y + 6.0f) * FINE); ++fy)
        for (int fx = 0; fx < fine.width; ++fx) {
            float px = (float(fx) + 0.5f) / FINE, py = (float(fy) + 0.5f) / FINE;
            float along = (px - 160.0f) / 125.0f;
            // Reaches zero 125 pixels from the middle, so the streak ends at x = 35 and x = 285;
            // squaring it below makes the ends taper gently.
            float fade = std::max(0.0f, 1.0f - along * along);
            float across = (py - y) / 0.55f;
            float line = std::exp(-across * across) * fade * fade;
            float halo = std::exp(-std::pow((py - y) / 2.6f, 2.0f)) * std::exp(-along * along * 18.0f);
            fine.addLight(fx, fy, rgb8(120, 210, 255), line * 0.9f);
            fine.addLight(fx, fy, rgb8(255, 255, 255), halo * 0.9f);
        }
    // The spark: two thin crossing rays.
    for (int fy = int((y - 10.0f) * FINE); fy < int((y + 10.0f) * FINE); ++fy)
        for (int fx = int(130 * FINE); fx < int(190 * FINE); ++fx) {
            float dx = (float(fx) + 0.5f) / FINE - 160.0f, dy = (float(fy) + 0.5f) / FINE - y;
            // The upright ray fades over 3 pixels and the level one over 9, so the spark is wider
            // than it is tall.
            float ray = std::exp(-std::pow(dx / 0.5f, 2.0f)) * std::exp(-std::fabs(dy) / 3.0f) +
                        std::exp(-std::pow(dy / 0.5f, 2.0f)) * std::exp(-std::fabs(dx) / 9.0f);
            fine.addLight(fx, fy, rgb8(255, 250, 220), ray * 0.8f);
        }
}

// The black fill covers the part of the glow that falls inside the panel, leaving light only
// around its outside; frame and inner face then go on top.
void paintMenuPanel(Painter& p) {
    p.setFrame(0, 0);
    Rect outer{MENU_X0 - 4.0f, MENU_Y0 - 4.0f, MENU_X1 + 4.0f, MENU_Y1 + 4.0f};
    p.glow(outer, [outer](Vec2 q) { return sdBox(q, outer.x0, outer.y0, outer.x1, outer.y1, 9.0f); },
           look::ELECTRIC, 4.0f, 0.35f);
    p.fill(outer, [outer](Vec2 q) { return sdBox(q, outer.x0, outer.y0, outer.x1, outer.y1, 9.0f); },
           solid(rgb8(0, 0, 0)));
    drawMetalFrame(p, outer, 9.0f, 3.5f);
    // The inset of 3.5 equals the frame's width, and 9 - 3.5 = 5.5 keeps the inner corners
    // concentric with the outer ones.
    Rect inner{outer.x0 + 3.5f, outer.y0 + 3.5f, outer.x1 - 3.5f, outer.y1 - 3.5f};
    p.fill(inner, [inner](Vec2 q) { return sdBox(q, inner.x0, inner.y0, inner.x1, inner.y1, 5.5f); },
           solid(look::PANEL));
}

// x and y are the top-left of a box 7 wide and 11 high, with the tip halfway down the side the
// arrow points to.
void paintArrow(Painter& p, float x, float y, bool right) {
    p.setFrame(0, 0);
    Vec2 tri[3];
    if (right) {
        tri[0] = {x + 7.0f, y + 5.5f};
        tri[1] = {x, y};
        tri[2] = {x, y + 11.0f};
    } else {
        tri[0] = {x, y + 5.5f};
        tri[1] = {x + 7.0f, y};
        tri[2] = {x + 7.0f, y + 11.0f};
    }
    Sdf head = [tri](Vec2 q) {
        Vec2 t[3] = {tri[0], tri[1], tri[2]};
        return sdPolygon(q, t, 3);
    };
    Rect b{x - 4, y - 4, x + 11, y + 15};
    p.glow(b, head, look::ELECTRIC, 1.6f, 0.7f);
    // Filled after the glow, which adds light inside the shape too, and shaded over exactly the
    // arrow's 11 pixels.
    p.fill(b, head, verticalGradient(y, rgb8(200, 240, 255), y + 11.0f, rgb8(40, 150, 255)));
}

void paintSlotRim(Painter& p) {
    p.setFrame(0, 0);
    // Extends 1.5 pixels beyond the slot on each side. paintTitle later fills the slot itself, so
    // only this border remains visible.
    Rect r{SLOT_X - 1.5f, SLOT_Y - 1.5f, SLOT_X + SLOT_W + 1.5f, SLOT_Y + SLOT_H + 1.5f};
    p.fill(r, [r](Vec2 q) { return sdBox(q, r.x0, r.y0, r.x1, r.y1, 1.5f); },
           verticalGradient(r.y0, rgb8(10, 12, 20), r.y1, rgb8(110, 150, 200)));
}
}  // namespace

// Works in two stages: backdrop, logo, flare and panel at fine scale, then slot, lettering and
// lamps on the reduced picture, where positions are whole picture pixels.
Picture paintTitle() {
    Raster fine(SCREEN_WIDTH * FINE, SCREEN_HEIGHT * FINE);
    Painter p(fine, FINE);
    paintBackdrop(p, fine);

    LogoStyle logo;
    logo.points = 42;
    logo.outline = 1.6f;
    logo.glow = 1.2f;
    float w = float(logoInkWidth("Sparkwire", logo.points));
    // The logo is centred on x = 160 by its ink width: 200 pixels of ink would start at 60.
    drawLogo(fine, FINE, 160.0f - w / 2.0f, 44.0f, "Sparkwire", logo);

    paintFlare(fine, 99.0f);
    paintMenuPanel(p);
    paintSlotRim(p);
    paintArrow(p, 153.0f, 179.0f, false);
    paintArrow(p, 222.0f, 179.0f, true);

    Picture pic;
    pic.file = "title.bmp";
    pic.pixels = fine.reduced(FINE);
    Raster& r = pic.pixels;
    // Done after the reduction so the slot is one flat colour. The same value appears in pinned
    // below, so change both together.
    fillExact(r, SLOT_X, SLOT_Y, SLOT_W, SLOT_H, packRgb(4, 6, 12));

    const Rgb text = rgb8(235, 245, 255);
    int startW = textWidth("start", 12), resetW = textWidth("reset", 12);
    // Centred on 162 in whole pixels: a width of 31 starts at 147.
    drawLabelInk(r, 162 - startW / 2, 163, "start", 12, text, look::ELECTRIC, 0.55f);
    drawLabelInk(r, 108, 179, "mode", 12, text, look::ELECTRIC, 0.55f);
    drawLabelInk(r, 162 - resetW / 2, 200, "reset", 12, text, look::ELECTRIC, 0.55f);

    drawLabelInk(r, 160 - textWidth("THE SPARKWIRE PROJECT PRESENTS", 8) / 2, 22, "THE SPARKWIRE PROJECT PRESENTS", 8,
                 look::LABEL, look::ELECTRIC, 0.3f);
    std::string credit = "art and sound by the Sparkwire project";
    // Right-aligned to x = 300 by taking off the measured width.
    drawLabelInk(r, 300 - textWidth(credit, 8), 106, credit, 8, rgb8(170, 190, 220));

    // Unlit lamps exactly under the lamp points, painted at fine scale so they
    // match the lit lamp pixel for pixel around their rims.
    for (const auto& l : LAMPS) {
        // Each lamp gets its own raster filled with the panel colour, so the pasted square blends
        // into the panel around it. The lamp points are therefore top-left corners.
        Raster lamp(MENU_CURSOR_SIZE * FINE, MENU_CURSOR_SIZE * FINE);
        lamp.fill(look::PANEL);
        Painter lp(lamp, FINE);
        drawLamp(lp, 0, 0, false);
        r.paste(lamp.reduced(FINE), l[0], l[1]);
    }
    pic.pinned = {menuPanelRgb(), packRgb(4, 6, 12)};
    return pic;
}

// Repeats the unlit lamp's recipe from paintTitle, with the same size, background, position and
// reduction, and differs only in the lit flag. A change to one must be made to the other, or the
// rims stop matching.
Picture paintMenuCursor() {
    Raster fine(MENU_CURSOR_SIZE * FINE, MENU_CURSOR_SIZE * FINE);
    fine.fill(look::PANEL);
    Painter p(fine, FINE);
    drawLamp(p, 0, 0, true);
    Picture pic;
    pic.file = "menu_cursor.bmp";
    pic.pixels = fine.reduced(FINE);
    pic.pinned = {menuPanelRgb()};
    return pic;
}
