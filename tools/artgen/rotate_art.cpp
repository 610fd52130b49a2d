// The rotation frames: each tile kind turned 45 degrees each way, drawn from
// the tile's own geometry, and the ring of arrowheads shown around it.
#include <cmath>

#include "core/board_geometry.h"
#include "gfx/sprites.h"
#include "look.h"
#include "palette.h"
#include "pictures.h"

namespace {
// Each picture pixel is painted as 8 by 8 samples, which reduced averages into one.
constexpr int FINE = 8;
constexpr float QUARTER_TURN_HALF = 3.14159265f / 4.0f;

void paintRing(Painter& p) {
    const SpriteRegion& r = SPR_ROTATE_RING;
    const Vec2 c{float(r.x) + r.w / 2.0f, float(r.y) + r.h / 2.0f};
    p.setFrame(0, 0);
    p.setClip(Rect{float(r.x), float(r.y), float(r.x + r.w), float(r.y + r.h)});
    for (int side = 0; side < 4; ++side) {
        // Direction outwards from the middle of this side.
        const float dx[4] = {0, 1, 0, -1}, dy[4] = {-1, 0, 1, 0};
        // u points outwards and v is u turned by a quarter, so one set of arrowhead measurements
        // serves the four sides. With y growing downwards, side 0 has its tip at (c.x, c.y - 19).
        float ux = dx[side], uy = dy[side], vx = -uy, vy = ux;
        auto at = [&](float along, float across) {
            return Vec2{c.x + ux * along + vx * across, c.y + uy * along + vy * across};
        };
        Vec2 tri[3] = {at(19.0f, 0.0f), at(13.6f, -5.2f), at(13.6f, 5.2f)};
        Sdf head = [tri](Vec2 q) {
            // The captured array is const inside the lambda, so the call gets a writable copy.
            Vec2 t[3] = {tri[0], tri[1], tri[2]};
            return sdPolygon(q, t, 3);
        };
        // Reaches just past the outline, whose tip lies at 19 + 0.9 = 19.9.
        Rect b{c.x - 20, c.y - 20, c.x + 20, c.y + 20};
        // Subtracting 0.9 from the distance grows the shape into a dark outline, which must be
        // painted before the head that covers its middle.
        p.fill(b, [head](Vec2 q) { return head(q) - 0.9f; }, solid(rgb8(0, 0, 0)));
        p.fill(b, head, [=](Vec2 q) {
            float along = (q.x - c.x) * ux + (q.y - c.y) * uy;
            // 5.4 is the head's length, 19 - 13.6, so t runs from 0 at the base to 1 at the tip.
            float t = clamp01((along - 13.6f) / 5.4f);
            return mix(rgb8(255, 150, 0), rgb8(255, 250, 190), t);
        });
    }
    p.clearClip();
}
}  // namespace

Picture paintRotate() {
    Raster fine(ROTATE_WIDTH * FINE, ROTATE_HEIGHT * FINE);  // starts transparent
    Painter p(fine, FINE);
    // bands and angles are paired by index and must keep the same order.
    const int bands[2] = {ROT_BAND_CW, ROT_BAND_CCW};
    const float angles[2] = {QUARTER_TURN_HALF, -QUARTER_TURN_HALF};
    for (int b = 0; b < 2; ++b)
        for (int kind = 1; kind <= TILE_KIND_COUNT; ++kind) {
            // Kinds start at 1 but frames at column 0, hence kind - 1.
            float x = float((kind - 1) * ROT_FRAME_SIZE), y = float(bands[b]);
            p.setClip(Rect{x, y, x + ROT_FRAME_SIZE, y + ROT_FRAME_SIZE});
            drawTile(p, Vec2{x + ROT_FRAME_SIZE / 2.0f, y + ROT_FRAME_SIZE / 2.0f}, angles[b], kind,
                     TileLook::Turning);
            p.clearClip();
        }
    paintRing(p);

    Picture pic;
    pic.file = "rotate.bmp";
    pic.pixels = fine.reduced(FINE);
    // After the reduction, pixels with under half coverage turn into the transparent colour.
    pic.keyed = true;
    return pic;
}
