/*
 * Paints the emblem as a stack of distance shapes and turns that painting into icon bytes. The
 * layers in drawEmblem go on from back to front and later fills cover earlier ones, so their order
 * matters. Lengths there are multiples of the scale, so the same code serves any size. paintIcon
 * draws on an enlarged transparent raster, reduces it and then undoes the premultiplied alpha.
 */
#include "emblem.h"

#include <algorithm>
#include <cmath>

#include "look.h"

const int ICON_SIZES[8] = {16, 22, 24, 32, 48, 64, 128, 256};

void drawEmblem(Painter& p, Vec2 c, float scale) {
    const float R = 21.0f * scale;
    const float margin = 6.0f * scale;
    Rect eb{c.x - R - margin, c.y - R - margin, c.x + R + margin, c.y + R + margin};
    p.glow(eb, [c, R](Vec2 q) { return sdCircle(q, c, R); }, look::ELECTRIC, 3.0f * scale, 0.35f);
    p.fill(eb, [c, R](Vec2 q) { return sdCircle(q, c, R); }, [c, R](Vec2 q) {
        float t = clamp01((q.y - (c.y - R)) / (2 * R));
        return mix(rgb8(220, 226, 238), rgb8(70, 76, 96), t);
    });
    // The blue disc stops 2.6 units short of the ring's radius, so the metal disc beneath stays
    // visible as a rim.
    const float inner = R - 2.6f * scale;
    const float lift = 6.0f * scale;
    p.fill(eb, [c, inner](Vec2 q) { return sdCircle(q, c, inner); }, [c, R, lift](Vec2 q) {
        float r = std::hypot(q.x - c.x, q.y - c.y + lift) / R;
        return mix(rgb8(26, 52, 110), rgb8(4, 8, 24), smoothstep(0.0f, 1.1f, r));
    });
    const float halfWidth = 10.5f * scale, halfHeight = 15.5f * scale;
    Sdf bolt = boltShape(Rect{c.x - halfWidth, c.y - halfHeight, c.x + halfWidth, c.y + halfHeight});
    const float outline = 0.9f * scale;
    p.glow(eb, bolt, rgb8(255, 190, 30), 3.0f * scale, 0.9f, nullptr);
    p.fill(eb, [bolt, outline](Vec2 q) { return bolt(q) - outline; }, solid(rgb8(60, 20, 0)));
    p.fill(eb, bolt, verticalGradient(c.y - halfHeight, rgb8(255, 252, 220), c.y + halfHeight, rgb8(255, 130, 0)));
}

std::vector<uint8_t> paintIcon(int size) {
    // Small icons are drawn finer so that their edges stay smooth.
    const int fine = std::max(4, 256 / size);
    Raster r(size * fine, size * fine);  // starts transparent
    Painter p(r, fine);
    const float half = float(size) / 2.0f;
    // The ring and its outline fill the square, less a pixel of air.
    drawEmblem(p, Vec2{half, half}, (half - 1.0f) / 22.0f);
    Raster icon = r.reduced(fine);

    std::vector<uint8_t> rgba;
    rgba.reserve(size_t(size) * size_t(size) * 4);
    for (const Rgba& px : icon.px) {
        float a = clamp01(px.a);
        // A premultiplied 0.25 at alpha 0.5 becomes 0.5, stored as 128. A fully clear pixel gives
        // 0 instead of dividing by zero.
        auto channel = [a](float premultiplied) {
            float straight = a > 0.0f ? premultiplied / a : 0.0f;
            return uint8_t(std::lround(clamp01(straight) * 255.0f));
        };
        rgba.push_back(channel(px.r));
        rgba.push_back(channel(px.g));
        rgba.push_back(channel(px.b));
        rgba.push_back(uint8_t(std::lround(a * 255.0f)));
    }
    return rgba;
}
