/*
 * Paints the pieces the game's pictures share, from signed distances (negative inside a shape) and
 * from lettering masks. Tiles, lamps, frames and traces go through a Painter, whose frame places
 * local coordinates in the picture; the logo and labels stamp masks straight into a Raster. A
 * tile's kind becomes side bits and the bits a wire shape, and that one shape steers shadow, glow,
 * fill and hole, which keeps them aligned. Irregular detail is hashed from positions, indices and
 * seeds, so no running random state is shared between calls.
 */
#include "look.h"

#include <algorithm>
#include <cmath>

#include "text.h"

namespace look {
const Rgb NIGHT = rgb8(7, 9, 20);
const Rgb PANEL = rgb8(16, 20, 38);
const Rgb ELECTRIC = rgb8(40, 170, 255);
const Rgb SPARK = rgb8(255, 214, 40);
const Rgb EMBER = rgb8(255, 120, 10);
const Rgb LABEL = rgb8(150, 215, 255);
}  // namespace look

namespace {
// Sides per kind, up/right/down/left, matching the rules' tile catalogue.
const int KIND_SIDES[12][4] = {
    {0, 0, 0, 0}, {0, 1, 0, 1}, {1, 0, 1, 0}, {0, 1, 1, 0}, {0, 1, 1, 1}, {0, 0, 1, 1},
    {1, 1, 1, 0}, {1, 1, 1, 1}, {1, 0, 1, 1}, {1, 1, 0, 0}, {1, 1, 0, 1}, {1, 0, 0, 1},
};

const Vec2 CENTRE{12.0f, 12.0f};
// Arms run from the centre to just past the middle of each side; the tile's
// square trims them to end flush with its edge.
const Vec2 ARM_END[4] = {{12.0f, -4.0f}, {28.0f, 12.0f}, {12.0f, 28.0f}, {-4.0f, 12.0f}};

// The body is inset 0.3 from the 24 pixel square and has rounded corners, so a thin margin of the
// tile stays unpainted by it.
float bodyShape(Vec2 q) { return sdBox(q, 0.3f, 0.3f, 23.7f, 23.7f, 3.2f); }

// Distance from the centre line of the wire (0 on it).
float centreLine(int kind, Vec2 q) {
    // The smallest distance to an open arm joins the arms into one shape. With no open side the
    // huge start value survives, so the wire covers nothing.
    float d = 1e9f;
    for (int s = 0; s < 4; ++s)
        if (tileOpen(kind, s)) d = std::min(d, sdSegment(q, CENTRE, ARM_END[s]));
    return d;
}

// Three or more openings earn a junction node, which is the case for kinds 4, 6, 7, 8 and 10.
int openCount(int kind) {
    int n = 0;
    for (int s = 0; s < 4; ++s) n += tileOpen(kind, s) ? 1 : 0;
    return n;
}

struct WireColours {
    Rgb edge, body, core;
};

// The default serves Plain. Overlay would land there too, but drawTile returns before it asks for
// wire colours.
WireColours wireColours(TileLook look) {
    switch (look) {
        case TileLook::FromPlug: return {rgb8(0, 52, 190), rgb8(0, 165, 255), rgb8(175, 248, 255)};
        case TileLook::FromBulb: return {rgb8(120, 0, 120), rgb8(236, 40, 214), rgb8(255, 168, 248)};
        case TileLook::Closed: return {rgb8(215, 40, 0), rgb8(255, 196, 24), rgb8(255, 255, 236)};
        case TileLook::Turning: return {rgb8(205, 105, 0), rgb8(255, 214, 30), rgb8(255, 252, 190)};
        default: return {rgb8(186, 70, 0), rgb8(255, 168, 12), rgb8(255, 238, 110)};
    }
}

// A lit tube: t is 0 on the centre line and 1 at the edge, (nx, ny) the
// direction away from the centre line. Light comes from the upper left.
Rgb tubeColour(const WireColours& w, float t, float nx, float ny) {
    // Samples just outside the edge can exceed 1; clamping keeps them on the rim colour.
    t = clamp01(t);
    // Both branches give the pure body colour between 0.45 and 0.55, so no seam shows where they
    // switch.
    Rgb base = t < 0.45f ? mix(w.core, w.body, smoothstep(0.18f, 0.45f, t))
                         : mix(w.body, w.edge, smoothstep(0.55f, 0.97f, t));
    // The cross-section is a half circle, so the height follows from t and the normal has length
    // 1. On the centre line the normal is (0, 0, 1), diffuse is 0.714 and the base colour is
    // scaled by about 0.98.
    float h = std::sqrt(std::max(0.0f, 1.0f - t * t));
    float N[3] = {nx * t, ny * t, h};
    const float L[3] = {-0.42f, -0.56f, 0.714f};
    float diffuse = std::max(0.0f, N[0] * L[0] + N[1] * L[1] + N[2] * L[2]);
    // H lies halfway between the light L and a viewer looking straight down. It must be worked out
    // again if L changes, or the highlight drifts away from the shading.
    const float H[3] = {-0.227f, -0.302f, 0.926f};
    float specular = std::pow(std::max(0.0f, N[0] * H[0] + N[1] * H[1] + N[2] * H[2]), 40.0f);
    Rgb c = scaled(base, 0.62f + 0.5f * diffuse);
    return added(c, scaled(Rgb{1, 1, 1}, specular * 0.45f));
}

// Shades one point of the tile's plate. The point is in tile coordinates, so grain, highlight and
// bevel turn along with a rotated tile.
Rgb metalColour(Vec2 q, bool dark) {
    float diag = clamp01((q.x * 0.4f + q.y * 0.6f) / 24.0f);
    Rgb c = dark ? mix(rgb8(84, 88, 100), rgb8(36, 38, 46), diag) : mix(rgb8(226, 230, 238), rgb8(138, 145, 160), diag);
    // Brushed grain: fine horizontal streaks.
    int row = int(std::floor(q.y * 3.0f));
    // The first term shifts a whole streak by up to 0.035 either way. The second varies it in
    // stretches 6 pixels long, whose breaks are offset per row so that they don't line up into
    // columns.
    float grain = (hash01(row, 0, 11) - 0.5f) * 0.07f +
                  (hash01(row, int(std::floor(q.x / 6.0f + hash01(row, 1, 3) * 4.0f)), 12) - 0.5f) * 0.035f;
    grain *= dark ? 0.5f : 1.0f;
    c = added(c, Rgb{grain, grain, grain});
    // Soft highlight towards the upper left.
    float dx = q.x - 7.0f, dy = q.y - 6.0f;
    float hl = std::exp(-(dx * dx + dy * dy) / 45.0f) * (dark ? 0.07f : 0.2f);
    c = added(c, Rgb{hl, hl, hl * 1.05f});
    // Bevel: lit top and left rims, shaded bottom and right.
    float depth = -bodyShape(q);
    if (depth < 2.0f) {
        // The direction to the nearest edge comes from distance differences across a small step.
        // It is normalised afterwards, so the step's size needs no dividing out; a zero gradient
        // is left as it is.
        float e = 0.05f;
        float nx = bodyShape({q.x + e, q.y}) - bodyShape({q.x - e, q.y});
        float ny = bodyShape({q.x, q.y + e}) - bodyShape({q.x, q.y - e});
        float len = std::hypot(nx, ny);
        if (len > 0) {
            nx /= len;
            ny /= len;
        }
        // At the very edge of a light tile the top gains 0.234 and the bottom loses as much. The
        // effect halves at depth 1 and reaches zero at depth 2, where the surrounding test ends,
        // so the bevel has no visible inner border.
        float k = -(nx * 0.62f + ny * 0.78f) * (1.0f - depth / 2.0f) * (dark ? 0.22f : 0.3f);
        c = added(c, Rgb{k, k, k});
    }
    if (depth < 0.55f) c = scaled(c, 0.5f);
    return c;
}
}  // namespace

// Packs the sides into bits: kind 3 opens right and down, giving 2 + 4 = 6. Kinds outside 1 to 11
// give 0, so tileOpen is false for them and the table is not read out of range.
int tileOpenings(int kind) {
    if (kind < 1 || kind > 11) return 0;
    int bits = 0;
    for (int s = 0; s < 4; ++s) bits |= KIND_SIDES[kind][s] << s;
    return bits;
}

bool tileOpen(int kind, int side) { return (tileOpenings(kind) >> side) & 1; }

// The minimum joins the node to the arms, and the maximum with the tile's square cuts off what
// sticks out. The result keeps the sign that fills and cuts rely on.
float wireShape(int kind, Vec2 q) {
    float d = centreLine(kind, q) - WIRE_HALF_WIDTH;
    if (openCount(kind) >= 3) d = std::min(d, sdCircle(q, CENTRE, NODE_RADIUS));
    return std::max(d, sdBox(q, 0.0f, 0.0f, 24.0f, 24.0f));
}

void drawTile(Painter& p, Vec2 centre, float angle, int kind, TileLook look) {
    float c = std::cos(angle), s = std::sin(angle);
    // Places the frame's origin so that tile point (12, 12) lands on the centre after turning. At
    // angle 0 the origin is 12 left of and 12 above it; at a quarter turn it is 12 right and 12
    // above. The frame stays set on return, so later drawing with this painter must set its own.
    p.setFrame(centre.x - (12.0f * c - 12.0f * s), centre.y - (12.0f * s + 12.0f * c), angle);
    const Rect tb{0, 0, 24, 24};
    const bool dark = look == TileLook::Closed || look == TileLook::Overlay || look == TileLook::Turning;
    const Sdf body = bodyShape;
    const Sdf wire = [kind](Vec2 q) { return wireShape(kind, q); };

    // The turning tile gets a dark rim so that its edge reads on any ground.
    if (look == TileLook::Turning)
        p.fill(tb, [](Vec2 q) { return bodyShape(q) - 0.6f; }, solid(rgb8(8, 8, 12)));
    p.fill(tb, body, [dark](Vec2 q) { return metalColour(q, dark); });

    if (look == TileLook::Overlay) {
        // Dark glass over the tile beneath; its wire shows through a hole
        // ringed in yellow.
        p.fill(tb, [&](Vec2 q) { return std::max(wire(q) - 1.25f, body(q)); },
               [](Vec2 q) { return mix(rgb8(255, 236, 90), rgb8(255, 176, 0), clamp01(q.y / 24.0f)); });
        // The yellow shape covers the whole widened wire, inside included. The cut has to follow
        // it, leaving a rim 1.25 pixels wide.
        p.cut(tb, wire);
        return;
    }

    // Shadow of the wire in its groove.
    p.fillSoft(tb, [&](Vec2 q) { return std::max(wire({q.x - 0.7f, q.y - 1.0f}), body(q)); },
               solid(rgb8(0, 0, 0)), 1.6f, dark ? 0.7f : 0.5f);
    // Painted before the wire, which then covers the middle of the glow. Passing the body keeps
    // the light from spilling off the tile.
    if (look == TileLook::Closed) p.glow(tb, wire, rgb8(255, 90, 10), 2.4f, 0.9f, &body);

    const WireColours w = wireColours(look);
    p.fill(tb, wire, [&](Vec2 q) {
        float d = centreLine(kind, q);
        float e = 0.05f;
        float nx = centreLine(kind, {q.x + e, q.y}) - centreLine(kind, {q.x - e, q.y});
        float ny = centreLine(kind, {q.x, q.y + e}) - centreLine(kind, {q.x, q.y - e});
        float len = std::hypot(nx, ny);
        // On the centre line the differences cancel and there is no direction to normalise. t is
        // near 0 there, so the tiny values left hardly tilt the normal.
        if (len > 1e-4f) {
            nx /= len;
            ny /= len;
        }
        return tubeColour(w, d / WIRE_HALF_WIDTH, nx, ny);
    });
    // The wire fill already covers the node's circle but shades it by distance from the arms.
    // Repainting by distance from the centre makes a round bead and hides the creases where the
    // arms meet.
    if (openCount(kind) >= 3) {
        // A soldered junction where three or four arms meet.
        p.fill(tb, [](Vec2 q) { return sdCircle(q, CENTRE, NODE_RADIUS); }, [&](Vec2 q) {
            float dx = q.x - CENTRE.x, dy = q.y - CENTRE.y, r = std::hypot(dx, dy);
            float nx = r > 1e-4f ? dx / r : 0.0f, ny = r > 1e-4f ? dy / r : 0.0f;
            return tubeColour(w, r / NODE_RADIUS, nx, ny);
        });
    }
}

// Builds the lamp from circles of radius 8.7, 7 and 6 about the same centre: bezel, dark gap,
// glass. It replaces the painter's clip and frame and resets both at the end, so a caller's own
// settings do not survive the call.
void drawLamp(Painter& p, float x, float y, bool lit) {
    p.setFrame(x, y);
    const Vec2 c{9.5f, 9.5f};
    const Rect lb{0, 0, 19, 19};
    p.setClip(Rect{x, y, x + 19, y + 19});
    // Bezel: a bright metal ring.
    p.fill(lb, [c](Vec2 q) { return sdCircle(q, c, 8.7f); }, [c](Vec2 q) {
        float t = clamp01((q.y - 1.0f) / 17.0f);
        Rgb m = mix(rgb8(214, 220, 232), rgb8(60, 66, 82), t);
        float k = (q.x - c.x) * -0.012f;
        return added(m, Rgb{k, k, k});
    });
    p.fill(lb, [c](Vec2 q) { return sdCircle(q, c, 7.0f); }, solid(rgb8(14, 10, 10)));
    const Sdf glass = [c](Vec2 q) { return sdCircle(q, c, 6.0f); };
    if (lit) {
        p.fill(lb, glass, [c](Vec2 q) {
            // The hottest point sits 0.8 pixels up and left of the centre. The colour runs from
            // near white through yellow to orange at the rim.
            float r = std::hypot(q.x - c.x + 0.8f, q.y - c.y + 0.8f) / 6.0f;
            Rgb hot = mix(rgb8(255, 255, 235), rgb8(255, 222, 70), smoothstep(0.0f, 0.55f, r));
            return mix(hot, rgb8(255, 120, 0), smoothstep(0.55f, 1.05f, r));
        });
        // Lets the glow spread over the bezel to radius 9.3, just past its edge at 8.7, while the
        // square's corners keep their ground.
        const Sdf within = [c](Vec2 q) { return sdCircle(q, c, 9.3f); };
        p.glow(lb, glass, rgb8(255, 190, 40), 2.2f, 0.55f, &within);
    } else {
        p.fill(lb, glass, [c](Vec2 q) {
            float r = std::hypot(q.x - c.x - 1.0f, q.y - c.y - 1.0f) / 6.5f;
            return mix(rgb8(96, 44, 12), rgb8(34, 12, 6), smoothstep(0.0f, 1.0f, r));
        });
    }
    // A small reflection on the glass.
    p.fill(lb, [c](Vec2 q) { return sdCircle(q, {c.x - 2.3f, c.y - 2.4f}, 1.5f); },
           solid(rgb8(255, 255, 255)), lit ? 0.75f : 0.45f);
    p.clearClip();
    p.setFrame(0, 0);
}

// Paints just the band between the outline and a line `thickness` inside it, leaving the interior
// as it was. The rectangle's height and the thickness are divisors and must not be zero.
void drawMetalFrame(Painter& p, Rect r, float radius, float thickness) {
    p.setFrame(0, 0);
    const Sdf ring = [r, radius, thickness](Vec2 q) {
        float o = sdBox(q, r.x0, r.y0, r.x1, r.y1, radius);
        // With thickness 4, a point 2 deep gives -2 and is inside the band, while a point 5 deep
        // gives 1 and is outside.
        return std::max(o, -(o + thickness));
    };
    p.fill(r, ring, [=](Vec2 q) {
        float o = -sdBox(q, r.x0, r.y0, r.x1, r.y1, radius);  // depth into the frame
        float t = clamp01((q.y - r.y0) / (r.y1 - r.y0));
        Rgb m = mix(rgb8(205, 212, 226), rgb8(96, 104, 124), t);
        int row = int(std::floor(q.y * 3.0f));
        float grain = (hash01(row, int(q.x / 9.0f), 5) - 0.5f) * 0.06f;
        m = added(m, Rgb{grain, grain, grain});
        // Ridge: bright in the middle of the frame's width, darker at both rims.
        float mid = 1.0f - std::fabs(o / thickness - 0.5f) * 2.0f;
        // Brightness runs from 0.7 at both rims to 1.05 along the middle of the band.
        m = scaled(m, 0.7f + 0.35f * mid);
        return m;
    });
}

// Stretches a fixed seven-corner outline to the rectangle. The returned function holds its own
// copy of the corners, so it may outlive this call.
Sdf boltShape(Rect r) {
    static const Vec2 unit[7] = {{0.58f, 0.0f}, {0.08f, 0.58f}, {0.44f, 0.58f}, {0.3f, 1.0f},
                                 {0.92f, 0.38f}, {0.56f, 0.38f}, {0.78f, 0.0f}};
    Vec2 pts[7];
    for (int i = 0; i < 7; ++i)
        pts[i] = Vec2{r.x0 + unit[i].x * (r.x1 - r.x0), r.y0 + unit[i].y * (r.y1 - r.y0)};
    return [pts](Vec2 q) {
        Vec2 local[7];
        for (int i = 0; i < 7; ++i) local[i] = pts[i];
        return sdPolygon(q, local, 7);
    };
}

int logoInkWidth(const std::string& word, int points) {
    Lettering l = setText(word, points);
    int a, b;
    inkColumns(l.mask, a, b);
    // Both columns belong to the ink, hence the 1: columns 3 to 40 are 38 wide. A negative first
    // column marks text without ink.
    return a < 0 ? 0 : b - a + 1;
}

float drawLogo(Raster& fine, int scale, float x, float y, const std::string& word, const LogoStyle& style) {
    Lettering l = setText(word, style.points * scale);
    int left, right, top, bottom;
    inkColumns(l.mask, left, right);
    inkRows(l.mask, top, bottom);
    if (left < 0) return 0;
    // Room on every side for the outline, the wider halo and its blur, which would otherwise be
    // cut off at the mask's border.
    const int pad = 12 * scale;
    Mask glyphs = l.mask.padded(pad);
    Mask outline = glyphs.dilated(style.outline * float(scale));
    Mask halo = outline.dilated(1.0f * float(scale)).blurred(3.2f * float(scale));
    // Takes back the padding and the blank columns before the ink. With scale 4, x 10 and left 3,
    // ox is 40 - 3 - 48 = -11, so ink at padded column 51 lands on fine column 40.
    const int ox = int(std::lround(x * float(scale))) - left - pad;
    const int oy = int(std::lround(y * float(scale))) - top - pad;
    const float inkTop = float(oy + pad + top), inkBottom = float(oy + pad + bottom);

    // Halo, shadow, outline, letters and rim light go on in this order, each over the last. The
    // shadow falls one picture pixel right and one and a half down.
    addMaskLight(fine, halo, ox, oy, look::ELECTRIC, 0.85f * style.glow);
    drawMask(fine, outline.shifted(scale, scale + scale / 2), ox, oy, [](int, int) { return Rgb{0, 0, 0}; }, 0.8f);
    drawMask(fine, outline, ox, oy, [](int, int) { return rgb8(10, 12, 34); });
    drawMask(fine, glyphs, ox, oy, [=](int, int py) {
        float t = clamp01((float(py) - inkTop) / (inkBottom - inkTop));
        // The colour steps from yellow to a deeper orange at the middle instead of blending, which
        // gives the letters a metallic horizon.
        Rgb c = t < 0.5f ? mix(rgb8(255, 252, 222), rgb8(255, 214, 40), t / 0.5f)
                         : mix(rgb8(255, 196, 30), rgb8(255, 104, 0), (t - 0.5f) / 0.5f);
        // A polished band just above the middle.
        float band = std::exp(-std::pow((t - 0.47f) / 0.05f, 2.0f)) * 0.25f;
        return added(c, Rgb{band, band, band});
    });
    // Bevel light along the top edges of the letters.
    Mask lower = glyphs.shifted(0, scale);
    Mask rim(glyphs.width, glyphs.height);
    for (int yy = 0; yy < glyphs.height; ++yy)
        for (int xx = 0; xx < glyphs.width; ++xx)
            rim.ref(xx, yy) = std::max(0.0f, glyphs.at(xx, yy) - lower.at(xx, yy));
    drawMask(fine, rim, ox, oy, [](int, int) { return Rgb{1, 1, 1}; }, 0.55f);
    // The width counts the letters' ink alone, without outline or halo.
    return float(right - left + 1) / float(scale);
}

void drawLabel(Raster& r, int x, int y, const std::string& text, int points, Rgb colour, Rgb glowColour,
               float glowStrength) {
    Lettering l = setText(text, points);
    if (glowStrength > 0.0f) {
        // The padding gives the blur room, and the halo is placed 4 pixels up and left to stay
        // centred on the letters. It goes on first so that the letters remain crisp.
        Mask halo = l.mask.padded(4).blurred(1.4f);
        addMaskLight(r, halo, x - 4, y - 4, glowColour, glowStrength);
    }
    drawMask(r, l.mask, x, y, [colour](int, int) { return colour; });
}

int drawLabelInk(Raster& r, int x, int y, const std::string& text, int points, Rgb colour, Rgb glowColour,
                 float glowStrength) {
    Lettering l = setText(text, points);
    int left, right, top, bottom;
    inkColumns(l.mask, left, right);
    inkRows(l.mask, top, bottom);
    if (left < 0) return 0;
    // Moves the text box back by its blank margins so that the ink itself starts at (x, y). Text
    // without ink has already returned 0 undrawn.
    drawLabel(r, x - left, y - top, text, points, colour, glowColour, glowStrength);
    return right - left + 1;
}

void drawCircuitTraces(Painter& p, Rect area, int seed, float strength) {
    p.setFrame(0, 0);
    const int dirs[8][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
    // One trace for each 900 square pixels: an area of 300 x 90 gets 30.
    int count = int((area.x1 - area.x0) * (area.y1 - area.y0) / 900.0f);
    for (int i = 0; i < count; ++i) {
        float x = area.x0 + std::floor(hash01(i, 1, seed) * (area.x1 - area.x0) / 6.0f) * 6.0f;
        float y = area.y0 + std::floor(hash01(i, 2, seed) * (area.y1 - area.y0) / 6.0f) * 6.0f;
        // Doubling picks an even entry of the direction table, so a trace sets out along an axis.
        // It then has 2 to 4 legs.
        int dir = int(hash01(i, 3, seed) * 4.0f) * 2;
        int legs = 2 + int(hash01(i, 4, seed) * 3.0f);
        float bright = strength * (0.5f + 0.5f * hash01(i, 5, seed));
        Vec2 start{x, y};
        for (int leg = 0; leg < legs; ++leg) {
            // Lengths are multiples of 6 from 6 to 30 and apply to both axes on a diagonal, so
            // corners stay on the 6 pixel grid. Legs may run out of the area, as just the starting
            // point is held inside it.
            float len = 6.0f + std::floor(hash01(i, 10 + leg, seed) * 5.0f) * 6.0f;
            Vec2 end{start.x + dirs[dir][0] * len, start.y + dirs[dir][1] * len};
            Rect b{std::min(start.x, end.x) - 2, std::min(start.y, end.y) - 2, std::max(start.x, end.x) + 2,
                   std::max(start.y, end.y) + 2};
            p.fill(b, [start, end](Vec2 q) { return sdSegment(q, start, end) - 0.45f; }, solid(look::ELECTRIC),
                   bright);
            start = end;
            // Adding 1 or 7 modulo 8 turns the trace 45 degrees one way or the other: from
            // direction 0 it goes to 1 or 7.
            dir = (dir + (hash01(i, 20 + leg, seed) < 0.5f ? 1 : 7)) % 8;
        }
        Vec2 pad = start;
        // The trace ends in a hollow ring between radius 0.9 and 1.9, a little brighter than its
        // line.
        p.fill(Rect{pad.x - 3, pad.y - 3, pad.x + 3, pad.y + 3},
               [pad](Vec2 q) { return std::fabs(sdCircle(q, pad, 1.4f)) - 0.5f; }, solid(look::ELECTRIC),
               bright * 1.4f);
    }
}
