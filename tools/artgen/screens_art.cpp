// The modal screens: the three banners shown over the board and the high
// score board with its five record labels.
#include <cmath>

#include "gfx/sprites.h"
#include "look.h"
#include "palette.h"
#include "pictures.h"
#include "text.h"

namespace {
// Sixteen samples make one picture pixel. Shapes are given in picture pixels, while the masks and
// the raster fine use sample coordinates.
constexpr int FINE = 4;

struct BannerStyle {
    const char* words;
    int x;
    Rgb deep, dark, glow, textTop, textBottom;
};

// Big lettering with an outline and a halo, centred on (cx, cy) of its ink.
void bannerText(Raster& fine, const std::string& words, int points, float cx, float cy, Rgb glow, Rgb top,
                Rgb bottom) {
    Lettering l = setText(words, points * FINE);
    int left, right, inkTop, inkBottom;
    inkColumns(l.mask, left, right);
    inkRows(l.mask, inkTop, inkBottom);
    // A mask drops what falls outside it, so this margin gives the outline and the blurred halo
    // room beyond the ink.
    const int pad = 10 * FINE;
    Mask glyphs = l.mask.padded(pad);
    Mask outline = glyphs.dilated(1.4f * FINE);
    Mask halo = outline.blurred(3.0f * FINE);
    // Centres the ink, not the mask: with cx 64 and ink from 40 to 360, 256 - 200 = 56, and taking
    // off the pad of 40 gives 16.
    int ox = int(std::lround(cx * FINE - float(left + right) / 2.0f)) - pad;
    int oy = int(std::lround(cy * FINE - float(inkTop + inkBottom) / 2.0f)) - pad;
    // Ink top and bottom in the raster's own rows, so the gradient spans the visible letters
    // instead of the padded mask.
    float y0 = float(oy + pad + inkTop), y1 = float(oy + pad + inkBottom);
    // The layers go from back to front: halo, shadow, outline, letters. The halo is added light,
    // so the background under it must already be painted.
    addMaskLight(fine, halo, ox, oy, glow, 1.1f);
    drawMask(fine, outline.shifted(FINE / 2, FINE), ox, oy, [](int, int) { return Rgb{}; }, 0.7f);
    drawMask(fine, outline, ox, oy, [](int, int) { return rgb8(8, 6, 18); });
    drawMask(fine, glyphs, ox, oy, [=](int, int py) {
        float t = clamp01((float(py) - y0) / (y1 - y0));
        Rgb c = mix(top, bottom, t);
        // A soft white sheen that peaks at 0.22, a little above the middle of the letters.
        float band = std::exp(-std::pow((t - 0.42f) / 0.07f, 2.0f)) * 0.22f;
        return added(c, Rgb{band, band, band});
    });
}

// A thin line of light, brightest at its middle, fading out over halfWidth.
void glowingRule(Raster& fine, float cx, float y, float halfWidth, Rgb colour) {
    // Four pixels above and below are enough, because the wider halo has dropped under one percent
    // of its peak by then.
    for (int fy = int((y - 4.0f) * FINE); fy < int((y + 4.0f) * FINE); ++fy)
        for (int fx = int((cx - halfWidth) * FINE); fx < int((cx + halfWidth) * FINE); ++fx) {
            float px = (float(fx) + 0.5f) / FINE, py = (float(fy) + 0.5f) / FINE;
            float along = (px - cx) / halfWidth;
            // A parabola: 1 in the middle, 0.75 halfway out and 0 at the ends, so the line has no
            // hard stop.
            float fade = std::max(0.0f, 1.0f - along * along);
            float core = std::exp(-std::pow((py - y) / 0.5f, 2.0f)) * fade;
            float halo = std::exp(-std::pow((py - y) / 1.8f, 2.0f)) * fade * 0.35f;
            fine.addLight(fx, fy, mix(colour, Rgb{1, 1, 1}, 0.6f), core);
            fine.addLight(fx, fy, colour, halo);
        }
}

void paintBanner(Raster& fine, Painter& p, const BannerStyle& s) {
    const float x0 = float(s.x), x1 = float(s.x + BANNER_WIDTH), h = float(BANNERS_HEIGHT);
    p.setFrame(0, 0);
    p.setClip(Rect{x0, 0, x1, h});
    // Black goes down first because the rule and the lettering's halo add light, which shows only
    // on covered pixels.
    p.fill(Rect{x0, 0, x1, h}, [=](Vec2 q) { return sdBox(q, x0, 0, x1, h); }, solid(rgb8(0, 0, 0)));
    Rect frame{x0 + 0.5f, 0.5f, x1 - 0.5f, h - 0.5f};
    Rect inner{frame.x0 + 3.0f, frame.y0 + 3.0f, frame.x1 - 3.0f, frame.y1 - 3.0f};
    p.fill(inner, [inner](Vec2 q) { return sdBox(q, inner.x0, inner.y0, inner.x1, inner.y1, 3.5f); },
           [=](Vec2 q) {
               float dx = (q.x - (x0 + 64.0f)) / 70.0f, dy = (q.y - 30.0f) / 40.0f;
               return mix(s.dark, s.deep, std::exp(-(dx * dx + dy * dy) * 1.5f));
           });
    drawCircuitTraces(p, inner, s.x + 3, 0.10f);
    // Fine scan lines for a glassy screen.
    p.fill(inner, [](Vec2 q) { return std::fmod(q.y, 3.0f) < 1.0f ? -1.0f : 1.0f; }, solid(Rgb{}), 0.18f);
    // Drawn after the traces and scan lines so that they do not run over the metal.
    drawMetalFrame(p, frame, 6.5f, 3.5f);
    p.clearClip();
    // From here the drawing goes straight to the raster, past the painter and its clip, so the
    // rule and words must fit the banner by their own size. The rule spans x0 + 20 to x0 + 108.
    glowingRule(fine, x0 + 64.0f, 47.5f, 44.0f, s.glow);
    bannerText(fine, s.words, 18, x0 + 64.0f, 28.0f, s.glow, s.textTop, s.textBottom);
}

// Marquee lights around the score board.
void paintDotFrame(Painter& p) {
    p.setFrame(0, 0);
    int i = 0;
    auto dot = [&](float x, float y) {
        Vec2 c{x, y};
        // The counter is shared by the four loops below, so colour depends on drawing order and
        // not on position.
        Rgb colour = (i++ % 2) ? rgb8(255, 214, 90) : rgb8(170, 230, 255);
        Rect b{x - 5, y - 5, x + 5, y + 5};
        Sdf s = [c](Vec2 q) { return sdCircle(q, c, 1.5f); };
        p.glow(b, s, colour, 1.6f, 0.55f);
        p.fill(b, s, [colour](Vec2) { return mix(colour, Rgb{1, 1, 1}, 0.5f); });
    };
    // Dots sit 8 pixels apart, from x 4 to 4 + 8 * 39 = 316. The loops proceed clockwise from the
    // top left.
    for (int k = 0; k < 40; ++k) dot(4.0f + 8.0f * k, 4.0f);
    for (int k = 1; k < 30; ++k) dot(316.0f, 4.0f + 8.0f * k);
    for (int k = 39; k >= 0; --k) dot(4.0f + 8.0f * k, 236.0f);
    for (int k = 29; k >= 1; --k) dot(4.0f, 4.0f + 8.0f * k);
}
}  // namespace

Picture paintBanners() {
    Raster fine(BANNERS_WIDTH * FINE, BANNERS_HEIGHT * FINE);
    Painter p(fine, FINE);
    const BannerStyle styles[3] = {
        {"game over", BANNER_GAME_OVER, rgb8(110, 10, 30), rgb8(22, 2, 10), rgb8(255, 40, 60), rgb8(255, 240, 240),
         rgb8(255, 80, 90)},
        {"stage clear", BANNER_STAGE_CLEAR, rgb8(20, 90, 40), rgb8(2, 20, 12), rgb8(120, 255, 90),
         rgb8(255, 255, 220), rgb8(255, 200, 30)},
        {"paused", BANNER_PAUSED, rgb8(16, 54, 120), rgb8(2, 8, 26), rgb8(40, 170, 255), rgb8(240, 252, 255),
         rgb8(100, 200, 255)},
    };
    for (const BannerStyle& s : styles) paintBanner(fine, p, s);

    Picture pic;
    pic.file = "banners.bmp";
    pic.pixels = fine.reduced(FINE);
    // One-pixel dividers to the left of the second and third banner. They are set after the
    // reduction, as averaging would mix an edge with its neighbours, and the pinned white keeps
    // them exact through quantise.
    fillExact(pic.pixels, BANNER_STAGE_CLEAR - 1, 0, 1, BANNERS_HEIGHT, packRgb(255, 255, 255));
    fillExact(pic.pixels, BANNER_PAUSED - 1, 0, 1, BANNERS_HEIGHT, packRgb(255, 255, 255));
    pic.pinned = {packRgb(255, 255, 255)};
    return pic;
}

Picture paintScoreBoard() {
    Raster fine(SCREEN_WIDTH * FINE, SCREEN_HEIGHT * FINE);
    Painter p(fine, FINE);
    for (int y = 0; y < fine.height; ++y)
        for (int x = 0; x < fine.width; ++x) {
            // The half moves to the middle of each sample, so the gradient is measured in picture
            // pixels.
            float px = (float(x) + 0.5f) / FINE, py = (float(y) + 0.5f) / FINE;
            float dx = (px - 160.0f) / 180.0f, dy = (py - 40.0f) / 120.0f;
            Rgb c = mix(look::NIGHT, rgb8(20, 40, 90), std::exp(-(dx * dx + dy * dy) * 2.5f) * 0.8f);
            // Writes full alpha directly; the light added later by the dots, logo and rules
            // depends on it.
            fine.at(x, y) = Rgba{c.r, c.g, c.b, 1.0f};
        }
    drawCircuitTraces(p, Rect{10, 10, 310, 230}, 31, 0.1f);
    paintDotFrame(p);

    LogoStyle logo;
    logo.points = 26;
    logo.outline = 1.2f;
    // The logo is placed by its left edge, so its ink width is needed to centre it on x 160. The
    // width must be measured at the same point size as is drawn.
    float w = float(logoInkWidth("Sparkwire", logo.points));
    drawLogo(fine, FINE, 160.0f - w / 2.0f, 17.0f, "Sparkwire", logo);

    // The record table.
    Rect outer{14.0f, 86.0f, 306.0f, 222.0f};
    p.setFrame(0, 0);
    p.fill(outer, [outer](Vec2 q) { return sdBox(q, outer.x0, outer.y0, outer.x1, outer.y1, 8.0f); },
           solid(rgb8(0, 0, 0)));
    drawMetalFrame(p, outer, 8.0f, 3.0f);
    Rect inner{outer.x0 + 3.0f, outer.y0 + 3.0f, outer.x1 - 3.0f, outer.y1 - 3.0f};
    p.fill(inner, [inner](Vec2 q) { return sdBox(q, inner.x0, inner.y0, inner.x1, inner.y1, 5.0f); },
           solid(look::PANEL));

    // Rules of light either side of the heading, each ending in a small bolt.
    const int headingHalf = textWidth("high scores", 12) / 2;
    for (int side = -1; side <= 1; side += 2) {
        // These are x positions and hide the rectangles of the same names. The rule starts 10
        // pixels beyond the heading and ends at 48 or 272, depending on the side.
        float inner = 160.0f + float(side) * float(headingHalf + 10);
        float outer = 160.0f + float(side) * 112.0f;
        // The rule wants a centre and a half width. On the left side outer is smaller than inner,
        // hence the absolute value.
        glowingRule(fine, (inner + outer) / 2.0f, 67.5f, std::fabs(outer - inner) / 2.0f, look::ELECTRIC);
        float bx = outer + float(side) * 6.0f;
        Sdf bolt = boltShape(Rect{bx - 4.0f, 61.0f, bx + 4.0f, 74.0f});
        p.setFrame(0, 0);
        Rect bb{bx - 8.0f, 57.0f, bx + 8.0f, 78.0f};
        p.glow(bb, bolt, look::SPARK, 1.8f, 0.6f);
        // The dark copy, grown by 0.7, lies between glow and bolt and so must be painted in this
        // order.
        p.fill(bb, [bolt](Vec2 q) { return bolt(q) - 0.7f; }, solid(rgb8(40, 16, 0)));
        p.fill(bb, bolt, verticalGradient(61.0f, rgb8(255, 250, 210), 74.0f, rgb8(255, 140, 0)));
    }

    Picture pic;
    pic.file = "score_board.bmp";
    pic.pixels = fine.reduced(FINE);
    Raster& r = pic.pixels;

    const std::string heading = "high scores";
    int hw = textWidth(heading, 12);
    // Heading and labels are drawn after the reduction, at picture scale, so their sizes and
    // positions are not multiplied by FINE.
    drawLabel(r, 160 - hw / 2, 60, heading, 12, look::LABEL, look::ELECTRIC, 0.8f);

    const char* labels[5] = {"Highest Score", "Highest Level", "Longest Link", "Most Bulbs", "Best Combo"};
    for (int i = 0; i < 5; ++i) {
        // Gives rows at 98, 122, 146, 170 and 194.
        int y = 98 + 24 * i;
        // Same size and top as the number the game writes at x 163, so the
        // baselines line up.
        drawLabel(r, 26, y, labels[i], 12, rgb8(255, 226, 120), look::EMBER, 0.35f);
        int end = 26 + textWidth(labels[i], 12) + 4;
        // Rounds the start up to a multiple of 4 so the dots of the five rows share columns: an
        // end of 101 starts at 104. The last dot falls at x 148.
        for (int x = end + (end % 4 == 0 ? 0 : 4 - end % 4); x <= 150; x += 4) {
            r.blend(x, y + 11, rgb8(110, 150, 200), 1.0f);
        }
    }
    // quantise keeps this colour exact only if some pixel of the picture really has it.
    pic.pinned = {menuPanelRgb()};
    return pic;
}
