// The tile sheet: eleven wire tiles in five looks, the cursor, the row panels
// with bulbs and plugs, the energy dot and the lock marker.
#include <cmath>

#include "core/board_geometry.h"
#include "gfx/sprites.h"
#include "look.h"
#include "palette.h"
#include "pictures.h"

namespace {
// Fine pixels per sheet pixel along each axis, so an 8 by 8 block stands behind every pixel of the
// finished sheet. The painter and the final reduction must use the same value.
constexpr int FINE = 8;

Rect regionRect(const SpriteRegion& r) {
    return Rect{float(r.x), float(r.y), float(r.x + r.w), float(r.y + r.h)};
}

// Resets the frame to sheet coordinates, so callers set their own frame afterwards. The current
// clip still applies, which is why it runs before the sprite's clip is set.
void fillBlack(Painter& p, Rect r) {
    p.setFrame(0, 0);
    p.fill(r, [r](Vec2 q) { return sdBox(q, r.x0, r.y0, r.x1, r.y1); }, solid(rgb8(0, 0, 0)));
}

void paintBands(Painter& p) {
    const TileLook looks[5] = {TileLook::Plain, TileLook::FromPlug, TileLook::FromBulb, TileLook::Closed,
                               TileLook::Overlay};
    // Paired with looks by index, so both arrays must change together.
    const int bandY[5] = {BAND_PLAIN, BAND_FROM_PLUG, BAND_FROM_BULB, BAND_CLOSED, BAND_OVERLAY};
    for (int b = 0; b < 5; ++b)
        for (int kind = 1; kind <= TILE_KIND_COUNT; ++kind) {
            // Kinds count from 1, so kind 1 lands in column 0.
            float x = float((kind - 1) * TILE_SIZE), y = float(bandY[b]);
            Rect cell{x, y, x + TILE_SIZE, y + TILE_SIZE};
            fillBlack(p, cell);
            // The clip keeps a tile's drawing out of the neighbouring cells. It has to be cleared
            // again before the next cell, or that cell's black fill would be cut to this one.
            p.setClip(cell);
            drawTile(p, Vec2{x + 12.0f, y + 12.0f}, 0.0f, kind, looks[b]);
            p.clearClip();
        }
}

// No black is laid down first, so the area around the brackets stays transparent as the raster
// started.
void paintCursor(Painter& p) {
    const SpriteRegion& r = SPR_CURSOR;
    p.setFrame(float(r.x), float(r.y));
    p.setClip(regionRect(r));
    const Rect lb{0, 0, 24, 24};
    // One L-shaped bracket per corner, mirrored.
    auto bracket = [](Vec2 q, float grow) {
        // Folds all four quarters onto the top-left one: (22, 3) becomes (2, 3). The two bars
        // below then need describing only once, and their minimum joins them into an L.
        float fx = q.x < 12.0f ? q.x : 24.0f - q.x;
        float fy = q.y < 12.0f ? q.y : 24.0f - q.y;
        Vec2 f{fx, fy};
        float a = sdBox(f, 1.3f, 1.3f, 8.6f, 3.7f, 0.6f);
        float b = sdBox(f, 1.3f, 1.3f, 3.7f, 8.6f, 0.6f);
        return std::min(a, b) - grow;
    };
    // The grown black copy goes first, so the coloured one on top leaves a dark rim about one
    // pixel wide.
    p.fill(lb, [&](Vec2 q) { return bracket(q, 1.05f); }, solid(rgb8(0, 0, 0)));
    p.fill(lb, [&](Vec2 q) { return bracket(q, 0.0f); }, [](Vec2 q) {
        float fy = q.y < 12.0f ? q.y : 24.0f - q.y;
        float fx = q.x < 12.0f ? q.x : 24.0f - q.x;
        // Runs from 0 at the bracket's outer corner, where fx + fy = 2.6, to 1 at a sum of 11.6,
        // so the colour shifts along both arms.
        float t = clamp01((fx + fy - 2.6f) / 9.0f);
        return mix(rgb8(255, 226, 110), rgb8(255, 112, 0), t);
    });
    p.clearClip();
}

// Insulated cable along y = 12 between x0 and x1 (panel-local).
void cable(Painter& p, float x0, float x1, Rgb colour) {
    // The bounds are looser than the 3.6 pixel cable, which leaves its soft edges room.
    const Rect cb{x0, 8, x1, 16};
    p.fill(cb, [=](Vec2 q) { return sdBox(q, x0, 10.2f, x1, 13.8f); }, [colour](Vec2 q) {
        float t = clamp01((q.y - 10.2f) / 3.6f);
        Rgb c = mix(mix(colour, Rgb{1, 1, 1}, 0.55f), scaled(colour, 0.45f), t);
        // The highlight keeps 30% of the shaded colour at the top edge and reaches 100% at t =
        // 0.3, so it meets the plain shading without a step.
        return t < 0.3f ? mix(Rgb{1, 1, 1}, c, t / 0.3f * 0.7f + 0.3f) : c;
    });
}

// Painted from back to front: halo, cable, screw base, glass, filament, reflection. The frame
// makes every coordinate relative to the sprite's corner, and the clip cuts off the halo at its
// region.
void paintBulb(Painter& p, const SpriteRegion& r, bool lit) {
    fillBlack(p, regionRect(r));
    p.setClip(regionRect(r));
    p.setFrame(float(r.x), float(r.y));
    const Rect pb{0, 0, float(r.w), float(r.h)};
    const Vec2 c{33.0f, 12.0f};
    const Sdf glass = [c](Vec2 q) {
        float ball = sdCircle(q, c, 9.2f);
        float neck = sdBox(q, 20.0f, 7.2f, 28.0f, 16.8f, 2.0f);
        // The two distances blend only where they differ by less than 3; elsewhere the smaller one
        // wins. Where they are equal, h = 0.5 and the extra term is 0.75, which fills the crease
        // between ball and neck.
        float k = 3.0f, h = clamp01(0.5f + 0.5f * (neck - ball) / k);
        return ball * h + neck * (1.0f - h) - k * h * (1.0f - h);  // smooth union
    };
    if (lit) p.glow(pb, glass, rgb8(255, 206, 40), 4.0f, 1.1f);
    // Starts left of the clip so no end shows at the sprite's edge, and its other end disappears
    // under the screw base, which begins at 13.
    cable(p, -1.0f, 15.0f, lit ? rgb8(255, 220, 120) : rgb8(200, 204, 214));
    // Screw base with its threads.
    p.fill(pb, [](Vec2 q) { return sdBox(q, 13.0f, 6.8f, 21.5f, 17.2f, 1.0f); }, [](Vec2 q) {
        // One thread repeats every 2.8 pixels: ridge is 1 at x = 13 and 0 at 14.4. The brightness
        // factor below then swings between 1.08 and 0.72.
        float ridge = 0.5f + 0.5f * std::cos((q.x - 13.0f) * 3.14159f / 1.4f);
        float t = clamp01((q.y - 6.8f) / 10.4f);
        Rgb m = mix(rgb8(230, 232, 236), rgb8(92, 96, 108), t);
        return scaled(m, 0.72f + 0.36f * ridge);
    });
    if (lit) {
        p.fill(pb, glass, [c](Vec2 q) {
            // The offsets move the bright centre up and to the left of the ball's middle.
            float r = std::hypot(q.x - c.x + 1.0f, q.y - c.y + 0.5f) / 9.5f;
            Rgb core = mix(rgb8(255, 255, 255), rgb8(238, 214, 255), smoothstep(0.1f, 0.6f, r));
            return mix(core, rgb8(168, 100, 255), smoothstep(0.55f, 1.1f, r));
        });
        // Passing the glass as the limit keeps this inner light from spilling past the bulb's
        // outline.
        p.glow(pb, [c](Vec2 q) { return sdCircle(q, c, 3.0f); }, rgb8(255, 255, 255), 2.5f, 0.6f, &glass);
    } else {
        p.fill(pb, glass, [c](Vec2 q) {
            float r = std::hypot(q.x - c.x + 2.5f, q.y - c.y + 2.5f) / 12.0f;
            return mix(rgb8(250, 251, 255), rgb8(150, 156, 178), smoothstep(0.2f, 1.0f, r));
        });
    }
    // Filament: a small coil held on two posts.
    Rgb fil = lit ? rgb8(255, 246, 170) : rgb8(110, 112, 128);
    const Vec2 pts[5] = {{23.0f, 10.0f}, {29.0f, 10.0f}, {31.0f, 14.5f}, {33.5f, 9.5f}, {36.0f, 14.0f}};
    for (int i = 0; i < 4; ++i) {
        Vec2 a = pts[i], b = pts[i + 1];
        // Taking 0.45 off the segment distance gives a stroke 0.9 pixels wide with round ends, so
        // successive pieces join without gaps.
        p.fill(pb, [a, b](Vec2 q) { return sdSegment(q, a, b) - 0.45f; }, solid(fil));
    }
    p.fill(pb, [](Vec2 q) { return sdSegment(q, {23.0f, 14.0f}, {36.0f, 14.0f}) - 0.4f; }, solid(fil),
           lit ? 0.6f : 0.8f);
    // Reflection on the glass.
    p.fill(pb, [c](Vec2 q) { return sdCircle(q, {c.x - 3.2f, c.y - 4.0f}, 1.7f); }, solid(rgb8(255, 255, 255)),
           0.8f);
    p.clearClip();
}

void paintPlug(Painter& p, const SpriteRegion& r, bool live) {
    fillBlack(p, regionRect(r));
    p.setClip(regionRect(r));
    p.setFrame(float(r.x), float(r.y));
    const Rect pb{0, 0, float(r.w), float(r.h)};
    // The bolt, prongs and plug body are kept as separate shapes because each gets its own
    // shading, while the live halo needs them together.
    const Sdf bolt = boltShape(Rect{2.5f, 2.5f, 15.0f, 21.5f});
    const Sdf plug = [](Vec2 q) { return sdBox(q, 22.5f, 5.5f, 35.5f, 18.5f, 3.0f); };
    const Sdf prongs = [](Vec2 q) {
        return std::min(sdBox(q, 16.5f, 8.2f, 23.0f, 10.4f, 0.6f), sdBox(q, 16.5f, 13.6f, 23.0f, 15.8f, 0.6f));
    };
    if (live) {
        // The minimum of the distances is their union, so one glow follows the joint silhouette;
        // separate glows would add up where the parts lie close.
        const Sdf all = [&](Vec2 q) { return std::min(std::min(bolt(q), plug(q)), prongs(q)); };
        p.glow(pb, all, rgb8(255, 200, 30), 2.6f, 1.0f);
    }
    const Rgb cableColour = live ? rgb8(120, 230, 255) : rgb8(200, 204, 214);
    // The cable starts at 34, under the plug body that reaches 35.5 and is painted later, and runs
    // past the clip on the right. The prongs likewise reach half a pixel under the body, so no
    // seam shows.
    cable(p, 34.0f, float(r.w) + 1.0f, cableColour);
    p.fill(pb, prongs, [](Vec2 q) {
        float t = clamp01((q.y - 8.0f) / 8.0f);
        return mix(rgb8(246, 240, 210), rgb8(150, 140, 110), t);
    });
    p.fill(pb, plug, [live](Vec2 q) {
        float t = clamp01((q.y - 5.5f) / 13.0f);
        Rgb top = live ? rgb8(210, 244, 255) : rgb8(255, 255, 255);
        Rgb bottom = live ? rgb8(30, 160, 235) : rgb8(150, 155, 170);
        Rgb c = mix(top, bottom, t);
        if (q.y < 7.2f || q.x < 24.0f) c = mix(c, Rgb{1, 1, 1}, 0.35f);  // lit rim
        // Grip ridges across the back of the plug.
        float ridge = (q.x > 28.0f && q.x < 33.5f) ? 0.5f + 0.5f * std::cos((q.x - 28.0f) * 3.14159f / 1.1f) : 1.0f;
        // Outside the grip strip ridge is 1 and the colour is unchanged; inside, brightness varies
        // between 0.8 and 1 every 2.2 pixels.
        return scaled(c, 0.8f + 0.2f * ridge);
    });
    p.fill(pb, bolt, [live](Vec2 q) {
        float t = clamp01((q.y - 2.5f) / 19.0f);
        return live ? mix(rgb8(225, 250, 255), rgb8(60, 200, 255), t) : mix(rgb8(255, 255, 255), rgb8(176, 180, 194), t);
    });
    p.clearClip();
}

void paintEnergyDot(Painter& p) {
    const SpriteRegion& r = SPR_ENERGY_DOT;
    fillBlack(p, regionRect(r));
    p.setClip(regionRect(r));
    p.setFrame(float(r.x), float(r.y));
    const Vec2 c{3.0f, 3.0f};
    p.fill(Rect{0, 0, 6, 6}, [c](Vec2 q) { return sdCircle(q, c, 2.85f); }, [c](Vec2 q) {
        // The light centre sits 0.6 pixels up and left of the middle, which makes the flat disc
        // read as a ball.
        float t = std::hypot(q.x - c.x + 0.6f, q.y - c.y + 0.6f) / 3.2f;
        Rgb inner = mix(rgb8(240, 255, 230), rgb8(110, 250, 130), smoothstep(0.1f, 0.6f, t));
        return mix(inner, rgb8(20, 150, 70), smoothstep(0.6f, 1.0f, t));
    });
    p.clearClip();
}

// Unlike the energy dot, this gets no black cell, so its corners stay transparent. The discs must
// go from largest to smallest, as each covers the middle of the one before.
void paintLockMarker(Painter& p) {
    const SpriteRegion& r = SPR_LOCK_MARKER;
    p.setClip(regionRect(r));
    p.setFrame(float(r.x), float(r.y));
    const Vec2 c{3.0f, 3.0f};
    const Rect lb{0, 0, 6, 6};
    p.fill(lb, [c](Vec2 q) { return sdCircle(q, c, 3.15f); }, solid(rgb8(0, 0, 0)));
    p.fill(lb, [c](Vec2 q) { return sdCircle(q, c, 2.2f); }, solid(rgb8(255, 255, 255)));
    p.fill(lb, [c](Vec2 q) { return sdCircle(q, c, 1.05f); }, solid(rgb8(128, 132, 146)));
    p.clearClip();
}
}  // namespace

Picture paintTiles() {
    Raster fine(TILES_WIDTH * FINE, TILES_HEIGHT * FINE);  // starts transparent
    Painter p(fine, FINE);
    paintBands(p);
    paintCursor(p);
    paintBulb(p, SPR_BULB_OFF, false);
    paintBulb(p, SPR_BULB_ON, true);
    paintPlug(p, SPR_PLUG_OFF, false);
    paintPlug(p, SPR_PLUG_ON, true);
    paintEnergyDot(p);
    paintLockMarker(p);

    Picture pic;
    pic.file = "tiles.bmp";
    pic.pixels = fine.reduced(FINE);
    pic.keyed = true;
    // Filled after the reduction, so the empty cell holds one exact colour with no blended edges.
    // The same colour is listed in pinned, together with pure black and white.
    fillExact(pic.pixels, SPR_EMPTY_CELL.x, SPR_EMPTY_CELL.y, SPR_EMPTY_CELL.w, SPR_EMPTY_CELL.h, emptyCellRgb());
    pic.pinned = {emptyCellRgb(), packRgb(0, 0, 0), packRgb(255, 255, 255)};
    return pic;
}
