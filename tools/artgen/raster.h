#pragma once
// Floating-point pictures the artwork is painted into before it is reduced to
// a palette. Colours are 0..1 per channel; Raster pixels are premultiplied so
// that averaging them (the anti-aliasing reduction) and compositing are exact.

#include <cstddef>
#include <vector>

struct Rgb {
    float r = 0, g = 0, b = 0;
};

Rgb rgb8(int r, int g, int b);
Rgb mix(Rgb a, Rgb b, float t);
Rgb scaled(Rgb c, float k);
Rgb added(Rgb a, Rgb b);

float clamp01(float v);
float smoothstep(float e0, float e1, float x);

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;  // premultiplied
};

struct Raster {
    int width = 0, height = 0;
    std::vector<Rgba> px;

    Raster() = default;
    Raster(int w, int h);
    Rgba& at(int x, int y) { return px[size_t(y) * size_t(width) + size_t(x)]; }
    const Rgba& at(int x, int y) const { return px[size_t(y) * size_t(width) + size_t(x)]; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }

    void fill(Rgb c);
    // Source-over with the given coverage/opacity.
    void blend(int x, int y, Rgb c, float alpha);
    // Light added on top (glows); keeps the pixel's coverage.
    void addLight(int x, int y, Rgb c, float amount);

    // Box-filter reduction by an integer factor: the anti-aliasing step.
    Raster reduced(int factor) const;
    // Copies another raster in at (dx, dy), replacing what was there.
    void paste(const Raster& src, int dx, int dy);
};

// A single-channel coverage image: rendered text, glow sources.
struct Mask {
    int width = 0, height = 0;
    std::vector<float> a;

    Mask() = default;
    Mask(int w, int h);
    float at(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return 0.0f;
        return a[size_t(y) * size_t(width) + size_t(x)];
    }
    float& ref(int x, int y) { return a[size_t(y) * size_t(width) + size_t(x)]; }

    Mask padded(int n) const;
    Mask blurred(float sigma) const;   // separable Gaussian
    Mask dilated(float radius) const;  // round structuring element, soft edge
    Mask shifted(int dx, int dy) const;
};

// Paints a mask at (x, y): each pixel gets colour paint(x, y) with the mask's
// coverage times opacity.
template <class Paint>
void drawMask(Raster& r, const Mask& m, int x, int y, Paint paint, float opacity = 1.0f) {
    for (int my = 0; my < m.height; ++my) {
        for (int mx = 0; mx < m.width; ++mx) {
            float cov = m.at(mx, my) * opacity;
            int px = x + mx, py = y + my;
            if (cov <= 0.0f || !r.inside(px, py)) continue;
            r.blend(px, py, paint(px, py), cov);
        }
    }
}

// Adds a mask as light (a glow) of the given colour and strength.
void addMaskLight(Raster& r, const Mask& m, int x, int y, Rgb c, float strength);
