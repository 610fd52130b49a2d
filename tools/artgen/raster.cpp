/*
 * Implements the float pictures and coverage masks that artwork is painted with. Masks are padded,
 * widened, blurred or shifted into new masks and then laid onto a Raster as colour or as light,
 * and reduced finally averages the oversized Raster down. Light may push colours above 1 on the
 * way, as clamping is left to the conversion to 8 bits.
 */
#include "raster.h"

#include <algorithm>
#include <cmath>

Rgb rgb8(int r, int g, int b) { return Rgb{r / 255.0f, g / 255.0f, b / 255.0f}; }

// t is not clamped, so values outside 0 to 1 extrapolate beyond a or b.
Rgb mix(Rgb a, Rgb b, float t) {
    return Rgb{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb scaled(Rgb c, float k) { return Rgb{c.r * k, c.g * k, c.b * k}; }

Rgb added(Rgb a, Rgb b) { return Rgb{a.r + b.r, a.g + b.g, a.b + b.b}; }

float clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

// Eases with zero slope at both ends: a quarter of the way gives 0.0625 * 2.5 = 0.15625. The edges
// must differ; passing them in descending order gives a falling ramp.
float smoothstep(float e0, float e1, float x) {
    float t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3.0f - 2.0f * t);
}

Raster::Raster(int w, int h) : width(w), height(h), px(size_t(w) * size_t(h)) {}

void Raster::fill(Rgb c) {
    for (Rgba& p : px) p = Rgba{c.r, c.g, c.b, 1.0f};
}

void Raster::blend(int x, int y, Rgb c, float alpha) {
    if (!inside(x, y) || alpha <= 0.0f) return;
    alpha = std::min(alpha, 1.0f);
    Rgba& p = at(x, y);
    // c is a plain colour and is multiplied by alpha here, while p is already premultiplied. Two
    // half-strength layers over an empty pixel give alpha 0.5, then 0.75.
    float k = 1.0f - alpha;
    p.r = c.r * alpha + p.r * k;
    p.g = c.g * alpha + p.g * k;
    p.b = c.b * alpha + p.b * k;
    p.a = alpha + p.a * k;
}

void Raster::addLight(int x, int y, Rgb c, float amount) {
    if (!inside(x, y) || amount <= 0.0f) return;
    Rgba& p = at(x, y);
    // Scaling by the pixel's alpha keeps the sum premultiplied; as a result light leaves no trace
    // on an empty pixel.
    p.r += c.r * amount * p.a;
    p.g += c.g * amount * p.a;
    p.b += c.b * amount * p.a;
}

Raster Raster::reduced(int factor) const {
    // Integer division drops any columns or rows left over at the right and bottom.
    Raster out(width / factor, height / factor);
    float inv = 1.0f / float(factor * factor);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            Rgba sum;
            for (int sy = 0; sy < factor; ++sy) {
                for (int sx = 0; sx < factor; ++sx) {
                    const Rgba& p = at(x * factor + sx, y * factor + sy);
                    sum.r += p.r;
                    sum.g += p.g;
                    sum.b += p.b;
                    sum.a += p.a;
                }
            }
            // With factor 4, a pixel with 4 of its 16 samples covered gets alpha 0.25, and the
            // empty samples add no colour.
            out.at(x, y) = Rgba{sum.r * inv, sum.g * inv, sum.b * inv, sum.a * inv};
        }
    }
    return out;
}

void Raster::paste(const Raster& src, int dx, int dy) {
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x)
            if (inside(dx + x, dy + y)) at(dx + x, dy + y) = src.at(x, y);
}

Mask::Mask(int w, int h) : width(w), height(h), a(size_t(w) * size_t(h), 0.0f) {}

Mask Mask::padded(int n) const {
    Mask out(width + 2 * n, height + 2 * n);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) out.ref(x + n, y + n) = at(x, y);
    return out;
}

Mask Mask::blurred(float sigma) const {
    // Three sigmas to each side: sigma 1 gives radius 3 and seven weights. sigma must be above
    // zero.
    int radius = int(std::ceil(sigma * 3.0f));
    std::vector<float> kernel(size_t(2 * radius + 1));
    float total = 0.0f;
    for (int i = -radius; i <= radius; ++i) {
        kernel[size_t(i + radius)] = std::exp(-float(i * i) / (2.0f * sigma * sigma));
        total += kernel[size_t(i + radius)];
    }
    // Weights summing to 1 keep flat areas at their level. Near the border at() supplies zeros, so
    // the mask fades there unless it was padded first.
    for (float& k : kernel) k /= total;
    Mask tmp(width, height), out(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            float s = 0.0f;
            for (int i = -radius; i <= radius; ++i) s += at(x + i, y) * kernel[size_t(i + radius)];
            tmp.ref(x, y) = s;
        }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            float s = 0.0f;
            for (int i = -radius; i <= radius; ++i) s += tmp.at(x, y + i) * kernel[size_t(i + radius)];
            out.ref(x, y) = s;
        }
    return out;
}

Mask Mask::dilated(float radius) const {
    int r = int(std::ceil(radius));
    Mask out(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            float best = 0.0f;
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx) {
                    float d = std::sqrt(float(dx * dx + dy * dy));
                    // The edge fades over one pixel: for radius 5.6, distance 5 counts fully and
                    // distance 6 only 0.1. The size does not grow, so the caller has to pad
                    // beforehand.
                    float w = clamp01(radius + 0.5f - d);
                    if (w <= 0.0f) continue;
                    best = std::max(best, at(x + dx, y + dy) * w);
                }
            out.ref(x, y) = best;
        }
    return out;
}

Mask Mask::shifted(int dx, int dy) const {
    Mask out(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) out.ref(x, y) = at(x - dx, y - dy);
    return out;
}

void addMaskLight(Raster& r, const Mask& m, int x, int y, Rgb c, float strength) {
    for (int my = 0; my < m.height; ++my)
        for (int mx = 0; mx < m.width; ++mx) {
            // A strength above 1 is not capped, so v may exceed 1.
            float v = m.at(mx, my) * strength;
            if (v > 0.0f) r.addLight(x + mx, y + my, c, v);
        }
}
