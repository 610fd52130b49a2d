#pragma once
// From painted floating-point pictures to the 8-bit palettised BMP files the
// game embeds: the transparent colour decided per pixel, each picture's own
// palette of at most 256 colours, and the file format itself.

#include <cstdint>
#include <string>
#include <vector>

#include "raster.h"

constexpr uint32_t packRgb(int r, int g, int b) { return uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b); }
uint32_t transparentRgb();
// True for colours that a 15- or 16-bit screen would store exactly like the
// transparent colour: after the game converts a sheet to the display format,
// such a pixel would vanish in a blit. No opaque pixel may be one of them.
bool keysLikeTransparent(uint32_t rgb);

// A picture in 8-bit colour before it gets its palette.
struct TrueColour {
    int width = 0, height = 0;
    std::vector<uint32_t> rgb;    // 0xRRGGBB
    std::vector<uint8_t> keyed;   // 1 where the pixel is the transparent colour
};

// keyed pictures: pixels less than half covered become transparent, the rest
// take the painted colour at full strength. Other pictures must be opaque.
TrueColour toTrueColour(const Raster& r, bool keyed);

struct IndexedImage {
    int width = 0, height = 0;
    std::vector<uint32_t> palette;  // 0xRRGGBB, at most 256
    std::vector<uint8_t> index;     // row-major, top row first
    uint32_t rgbAt(int x, int y) const { return palette[index[size_t(y) * size_t(width) + size_t(x)]]; }
};

// Chooses at most 256 colours. Every pinned colour, and every colour that
// covers a sizeable flat area, is kept exactly; the transparent colour is
// used only by keyed pixels and no other palette entry equals it.
IndexedImage quantise(const TrueColour& tc, const std::vector<uint32_t>& pinned);

// 8-bit, BITMAPINFOHEADER, uncompressed, bottom-up, rows padded to 4 bytes.
std::vector<uint8_t> encodeBmp(const IndexedImage& img);
bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes);
// Reads back an 8-bit BMP as written above (for the contact sheet).
bool readBmp(const std::string& path, IndexedImage& img);
