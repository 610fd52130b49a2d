#pragma once
// The game's shared look: the colours of the electric night, the metal wire
// tiles (also turned by any angle for the rotation frames), the menu lamp,
// the logo and the small lettering. Every picture is assembled from these.

#include <string>

#include "raster.h"
#include "shapes.h"

namespace look {
extern const Rgb NIGHT;        // the deep blue-black behind everything but the board
extern const Rgb PANEL;        // flat inner colour of dark panels (menu, score table)
extern const Rgb ELECTRIC;     // cyan-blue accents and glows
extern const Rgb SPARK;        // hot yellow
extern const Rgb EMBER;        // orange
extern const Rgb LABEL;        // pale cyan lettering
}  // namespace look

// Which sides of a tile kind (1..11) the wire leaves by: bit 0 up, 1 right,
// 2 down, 3 left, in the order the board's rules number the sides.
int tileOpenings(int kind);
bool tileOpen(int kind, int side);

enum class TileLook { Plain, FromPlug, FromBulb, Closed, Overlay, Turning };

constexpr float WIRE_HALF_WIDTH = 3.4f;  // tile pixels
constexpr float NODE_RADIUS = 4.2f;

// Signed distance to the wire of a kind, in tile pixels (tile from 0 to 24).
float wireShape(int kind, Vec2 p);

// Paints a whole 24 x 24 tile whose centre lands at `centre` of the picture,
// turned clockwise by `angle` radians. The caller sets the clip.
void drawTile(Painter& p, Vec2 centre, float angle, int kind, TileLook look);

// A round lamp filling a 19 x 19 square at (x, y) over the flat PANEL colour.
void drawLamp(Painter& p, float x, float y, bool lit);

// Metal bevelled frame (rounded), for panels and banners.
void drawMetalFrame(Painter& p, Rect r, float radius, float thickness);

// A lightning bolt fitted in the rectangle.
Sdf boltShape(Rect r);

// The word mark. Drawn into a fine raster of the given scale, its top-left
// ink corner at (x, y) picture pixels; returns the picture width it took.
struct LogoStyle {
    int points = 36;
    float outline = 1.2f;  // picture pixels of dark outline
    float glow = 1.0f;     // strength of the electric halo
};
float drawLogo(Raster& fine, int scale, float x, float y, const std::string& word, const LogoStyle& style);
int logoInkWidth(const std::string& word, int points);

// Small crisp lettering at picture scale: the text's box top-left at (x, y).
void drawLabel(Raster& r, int x, int y, const std::string& text, int points, Rgb colour,
               Rgb glowColour = Rgb{}, float glowStrength = 0.0f);
// The same with the top-left of its ink at (x, y); returns the ink width.
int drawLabelInk(Raster& r, int x, int y, const std::string& text, int points, Rgb colour,
                 Rgb glowColour = Rgb{}, float glowStrength = 0.0f);

// Background texture: faint printed-circuit traces on the night colour.
void drawCircuitTraces(Painter& p, Rect area, int seed, float strength);
