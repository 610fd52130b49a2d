#pragma once
// Vector shapes painted at a larger scale than the final picture. Every shape
// is a signed distance function in picture pixels (negative inside), so one
// painter serves for filling, outlining, soft shadows and glows, and for the
// same geometry turned by any angle.

#include <functional>

#include "raster.h"

struct Vec2 {
    float x = 0, y = 0;
};

using Sdf = std::function<float(Vec2)>;
using Paint = std::function<Rgb(Vec2)>;

// Primitive distances.
float sdCircle(Vec2 p, Vec2 c, float r);
float sdBox(Vec2 p, float x0, float y0, float x1, float y1, float radius = 0.0f);
float sdSegment(Vec2 p, Vec2 a, Vec2 b);  // distance to the segment itself
float sdPolygon(Vec2 p, const Vec2* pts, int n);

Paint solid(Rgb c);
Paint verticalGradient(float y0, Rgb top, float y1, Rgb bottom);

// A deterministic hash in 0..1, for textures.
float hash01(int a, int b, int seed);

struct Rect {
    float x0, y0, x1, y1;
};

class Painter {
public:
    // target has scale times the picture's width and height.
    Painter(Raster& target, int scale);

    int scale() const { return scale_; }
    // Subsequent shapes are given in a local frame: local (0,0) lands on
    // (ox, oy) of the picture, turned by angle radians clockwise on screen.
    void setFrame(float ox, float oy, float angle = 0.0f);
    // Drawing is confined to this picture rectangle (pixel units).
    void setClip(Rect r);
    void clearClip();

    // Fills the shape with the paint, anti-aliased over one fine pixel.
    void fill(Rect localBounds, const Sdf& shape, const Paint& paint, float opacity = 1.0f);
    // Fills with an edge softened over `feather` picture pixels (shadows).
    void fillSoft(Rect localBounds, const Sdf& shape, const Paint& paint, float feather,
                  float opacity = 1.0f);
    // Adds light falling off with distance outside (and flat inside) the shape.
    void glow(Rect localBounds, const Sdf& shape, Rgb colour, float radius, float strength,
              const Sdf* within = nullptr);
    // Clears the shape back to transparent (holes in sprites).
    void cut(Rect localBounds, const Sdf& shape);

    // Local frame to picture and back.
    Vec2 toPicture(Vec2 local) const;
    Vec2 toLocal(Vec2 picture) const;

private:
    template <class Fn>
    void forEachSample(Rect localBounds, float margin, Fn fn);

    Raster& target_;
    int scale_;
    float ox_ = 0, oy_ = 0, cos_ = 1, sin_ = 0;
    Rect clip_;
};
