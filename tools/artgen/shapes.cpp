/*
 * Measures signed distances to simple shapes and turns them into pixels of a raster held at a
 * multiple of the picture's size. Each Painter drawing call carries the shape's bounds through the
 * current frame, cuts them to the clip, and visits the fine pixels left over; each pixel centre
 * goes back to local coordinates, where the distance becomes coverage or light. Frame and clip
 * persist between calls, so set them before drawing. The clip stays in picture pixels and does not
 * turn with the frame.
 */
#include "shapes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

float sdCircle(Vec2 p, Vec2 c, float r) { return std::hypot(p.x - c.x, p.y - c.y) - r; }

// The half extents shrink by radius and the distance is reduced by it again, so corners round
// while the outer size stays. For a box 0..10 with radius 2, the point (12, 5) gives qx = 4, qy =
// -3, outside = 4 and a result of 2. The radius must not exceed half the shorter side.
float sdBox(Vec2 p, float x0, float y0, float x1, float y1, float radius) {
    float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
    float hx = (x1 - x0) * 0.5f - radius, hy = (y1 - y0) * 0.5f - radius;
    float qx = std::fabs(p.x - cx) - hx, qy = std::fabs(p.y - cy) - hy;
    float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    float inside = std::min(std::max(qx, qy), 0.0f);
    return outside + inside - radius;
}

float sdSegment(Vec2 p, Vec2 a, Vec2 b) {
    float px = p.x - a.x, py = p.y - a.y, bx = b.x - a.x, by = b.y - a.y;
    float len2 = bx * bx + by * by;
    // Clamping the projection keeps the nearest point between a and b. A zero-length segment takes
    // h = 0 and so measures to a.
    float h = len2 > 0.0f ? std::clamp((px * bx + py * by) / len2, 0.0f, 1.0f) : 0.0f;
    return std::hypot(px - bx * h, py - by * h);
}

// Keeps the smallest squared distance over the edges and takes one root at the end. It needs at
// least one vertex, and neighbouring vertices must differ because the edge's squared length is a
// divisor.
float sdPolygon(Vec2 p, const Vec2* v, int n) {
    float d = (p.x - v[0].x) * (p.x - v[0].x) + (p.y - v[0].y) * (p.y - v[0].y);
    float s = 1.0f;
    for (int i = 0, j = n - 1; i < n; j = i, ++i) {
        float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
        float wx = p.x - v[i].x, wy = p.y - v[i].y;
        float h = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
        float bx = wx - ex * h, by = wy - ey * h;
        d = std::min(d, bx * bx + by * by);
        // The sign flips for each edge crossed by a horizontal ray from p. Testing >= at one end
        // and < at the other counts a shared vertex once, so an odd number of flips means inside.
        bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = ex * wy > ey * wx;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

Paint solid(Rgb c) {
    return [c](Vec2) { return c; };
}

Paint verticalGradient(float y0, Rgb top, float y1, Rgb bottom) {
    // Clamping holds the end colours beyond y0 and y1, which must differ. With y0 = 10 and y1 =
    // 20, y = 12.5 gives weight 0.25.
    return [=](Vec2 p) { return mix(top, bottom, clamp01((p.y - y0) / (y1 - y0))); };
}

float hash01(int a, int b, int seed) {
    // Unsigned arithmetic lets the products wrap, and negative inputs convert with a defined
    // result.
    uint32_t h = uint32_t(a) * 0x8da6b343u ^ uint32_t(b) * 0xd8163841u ^ uint32_t(seed) * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    // 24 bits fit a float exactly, so both 0 and 1 can be returned.
    return float(h & 0xffffffu) / float(0xffffff);
}

// The target is held by reference and must outlive the painter; scale must be positive because
// clearClip divides by it.
Painter::Painter(Raster& target, int scale) : target_(target), scale_(scale) { clearClip(); }

void Painter::setFrame(float ox, float oy, float angle) {
    ox_ = ox;
    oy_ = oy;
    cos_ = std::cos(angle);
    sin_ = std::sin(angle);
}

void Painter::setClip(Rect r) { clip_ = r; }

void Painter::clearClip() {
    clip_ = Rect{0, 0, float(target_.width) / float(scale_), float(target_.height) / float(scale_)};
}

Vec2 Painter::toPicture(Vec2 l) const {
    // Clockwise on screen (y down) is the usual counter-clockwise formula.
    return Vec2{ox_ + l.x * cos_ - l.y * sin_, oy_ + l.x * sin_ + l.y * cos_};
}

// Undoes toPicture in reverse order: first the shift, then the opposite turn.
Vec2 Painter::toLocal(Vec2 p) const {
    float dx = p.x - ox_, dy = p.y - oy_;
    return Vec2{dx * cos_ + dy * sin_, -dx * sin_ + dy * cos_};
}

template <class Fn>
void Painter::forEachSample(Rect b, float margin, Fn fn) {
    // All four corners are needed, since after a turn any of them may be the extreme one.
    Vec2 corners[4] = {toPicture({b.x0 - margin, b.y0 - margin}), toPicture({b.x1 + margin, b.y0 - margin}),
                       toPicture({b.x0 - margin, b.y1 + margin}), toPicture({b.x1 + margin, b.y1 + margin})};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Vec2& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    x0 = std::max(x0, clip_.x0);
    y0 = std::max(y0, clip_.y0);
    x1 = std::min(x1, clip_.x1);
    y1 = std::min(y1, clip_.y1);
    float s = float(scale_);
    // Rounding outward keeps partly covered pixels, and the limits keep indices inside the raster
    // even when the clip is larger.
    int fx0 = std::max(0, int(std::floor(x0 * s))), fy0 = std::max(0, int(std::floor(y0 * s)));
    int fx1 = std::min(target_.width, int(std::ceil(x1 * s)));
    int fy1 = std::min(target_.height, int(std::ceil(y1 * s)));
    for (int fy = fy0; fy < fy1; ++fy)
        for (int fx = fx0; fx < fx1; ++fx) {
            // Samples sit at pixel centres: at scale 8, fine pixel 0 is read at 0.0625.
            Vec2 pic{(float(fx) + 0.5f) / s, (float(fy) + 0.5f) / s};
            fn(fx, fy, toLocal(pic));
        }
}

void Painter::fill(Rect b, const Sdf& shape, const Paint& paint, float opacity) {
    float s = float(scale_);
    forEachSample(b, 1.0f, [&](int fx, int fy, Vec2 l) {
        // The distance is scaled to fine pixels, so the outline itself gets coverage 0.5 and the
        // ramp spans half a fine pixel to each side.
        float cov = clamp01(0.5f - shape(l) * s);
        if (cov > 0.0f) target_.blend(fx, fy, paint(l), cov * opacity);
    });
}

void Painter::fillSoft(Rect b, const Sdf& shape, const Paint& paint, float feather, float opacity) {
    forEachSample(b, feather + 1.0f, [&](int fx, int fy, Vec2 l) {
        float cov = 1.0f - smoothstep(-feather * 0.5f, feather * 0.5f, shape(l));
        if (cov > 0.0f) target_.blend(fx, fy, paint(l), cov * opacity);
    });
}

void Painter::glow(Rect b, const Sdf& shape, Rgb colour, float radius, float strength, const Sdf* within) {
    // At 2.5 radii the falloff is exp(-6.25), about 0.0019, which for strength 1 is already below
    // the 0.002 cut-off.
    forEachSample(b, radius * 2.5f, [&](int fx, int fy, Vec2 l) {
        if (within && (*within)(l) > 0.0f) return;
        float d = std::max(shape(l), 0.0f) / radius;
        float v = std::exp(-d * d) * strength;
        if (v > 0.002f) target_.addLight(fx, fy, colour, v);
    });
}

void Painter::cut(Rect b, const Sdf& shape) {
    float s = float(scale_);
    forEachSample(b, 1.0f, [&](int fx, int fy, Vec2 l) {
        float cov = clamp01(0.5f - shape(l) * s);
        if (cov <= 0.0f) return;
        Rgba& p = target_.at(fx, fy);
        // Colour and alpha shrink by the same factor, so full coverage leaves all four at zero.
        float k = 1.0f - cov;
        p.r *= k;
        p.g *= k;
        p.b *= k;
        p.a *= k;
    });
}
