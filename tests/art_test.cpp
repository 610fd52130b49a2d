// The pictures are drawn by a generator, so nothing but these checks keeps
// them in step with the places where the game blits, keys and writes text:
// the file format SDL reads, the transparent colour only where a blit should
// let the screen show through, the empty-square grey, the lamp squares of the
// title, the plain areas where numbers are written, wire colours that can be
// told apart, and a generator that gives the same bytes every time.

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "core/board_geometry.h"
#include "gfx/sprites.h"

namespace {

const char* const IMAGE_FILES[] = {"board.bmp",   "title.bmp",       "tiles.bmp",      "rotate.bmp",
                                   "banners.bmp", "menu_cursor.bmp", "score_board.bmp"};

std::vector<uint8_t> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct Colour {
    int r, g, b;
    bool operator==(const Colour& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Colour& o) const { return !(*this == o); }
};

std::ostream& operator<<(std::ostream& os, const Colour& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

const Colour KEY{TRANSPARENT_R, TRANSPARENT_G, TRANSPARENT_B};
const Colour BLACK{0, 0, 0};
const Colour EMPTY_GREY{EMPTY_CELL_GREY, EMPTY_CELL_GREY, EMPTY_CELL_GREY};

double luminance(Colour c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b; }

double distance(Colour a, Colour b) {
    return std::sqrt(double((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b)));
}

// A BMP read by hand, independently of SDL, so that the header fields the
// game's loader depends on can be checked one by one.
struct Bmp {
    std::vector<uint8_t> bytes;
    int width = 0, height = 0;
    std::vector<Colour> palette;
    std::vector<uint8_t> index;  // top row first

    uint32_t u16(size_t at) const { return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8; }
    uint32_t u32(size_t at) const { return u16(at) | u16(at + 2) << 16; }
    Colour at(int x, int y) const { return palette[index[size_t(y) * size_t(width) + size_t(x)]]; }
    bool keyed(int x, int y) const { return at(x, y) == KEY; }
};

Bmp loadBmp(const std::string& name) {
    Bmp bmp;
    bmp.bytes = fileBytes(std::string(SPARKWIRE_IMAGES_DIR) + "/" + name);
    if (bmp.bytes.size() < 54) return bmp;
    bmp.width = int(bmp.u32(18));
    bmp.height = int(int32_t(bmp.u32(22)));
    const uint32_t colours = bmp.u32(46) ? bmp.u32(46) : 256;
    for (uint32_t i = 0; i < colours; ++i) {
        size_t at = 14 + bmp.u32(14) + 4 * i;
        bmp.palette.push_back(Colour{bmp.bytes[at + 2], bmp.bytes[at + 1], bmp.bytes[at]});
    }
    const size_t rowBytes = size_t(bmp.width + 3) & ~size_t(3), offset = bmp.u32(10);
    if (bmp.width <= 0 || bmp.height <= 0 || bmp.bytes.size() < offset + rowBytes * size_t(bmp.height)) return bmp;
    bmp.index.resize(size_t(bmp.width) * size_t(bmp.height));
    for (int y = 0; y < bmp.height; ++y)
        for (int x = 0; x < bmp.width; ++x)
            bmp.index[size_t(y) * size_t(bmp.width) + size_t(x)] =
                bmp.bytes[offset + size_t(bmp.height - 1 - y) * rowBytes + size_t(x)];
    return bmp;
}

// The pictures are read once for the whole suite. A map keeps every picture
// where it is as others are added, so the references handed out stay good.
const Bmp& picture(const std::string& name) {
    static std::map<std::string, Bmp> cache;
    auto found = cache.find(name);
    if (found == cache.end()) found = cache.emplace(name, loadBmp(name)).first;
    return found->second;
}

struct Area {
    int x, y, w, h;
};

int countKeyed(const Bmp& bmp, Area a) {
    int n = 0;
    for (int y = a.y; y < a.y + a.h; ++y)
        for (int x = a.x; x < a.x + a.w; ++x) n += bmp.keyed(x, y) ? 1 : 0;
    return n;
}

// ---------------------------------------------------------------------------
// File format: what SDL_LoadBMP_RW and the embedding expect.

struct ImageCase {
    const char* file;
    int width, height;
};

const ImageCase IMAGE_CASES[] = {
    {"board.bmp", SCREEN_WIDTH, SCREEN_HEIGHT},
    {"title.bmp", SCREEN_WIDTH, SCREEN_HEIGHT},
    {"tiles.bmp", TILES_WIDTH, TILES_HEIGHT},
    {"rotate.bmp", ROTATE_WIDTH, ROTATE_HEIGHT},
    {"banners.bmp", BANNERS_WIDTH, BANNERS_HEIGHT},
    {"menu_cursor.bmp", MENU_CURSOR_SIZE, MENU_CURSOR_SIZE},
    {"score_board.bmp", SCREEN_WIDTH, SCREEN_HEIGHT},
};

TEST(ArtFiles, EveryImageIsAnUncompressedBottomUp8BitBmpOfItsSize) {
    for (const ImageCase& c : IMAGE_CASES) {
        SCOPED_TRACE(c.file);
        const Bmp& bmp = picture(c.file);
        ASSERT_GE(bmp.bytes.size(), 54u + 1024u);
        EXPECT_EQ(bmp.bytes[0], 'B');
        EXPECT_EQ(bmp.bytes[1], 'M');
        EXPECT_EQ(bmp.u32(2), bmp.bytes.size()) << "file size field";
        EXPECT_EQ(bmp.u32(14), 40u) << "BITMAPINFOHEADER";
        EXPECT_EQ(int32_t(bmp.u32(18)), c.width);
        EXPECT_EQ(int32_t(bmp.u32(22)), c.height) << "positive height: rows stored bottom-up";
        EXPECT_EQ(bmp.u16(26), 1u) << "planes";
        EXPECT_EQ(bmp.u16(28), 8u) << "bits per pixel";
        EXPECT_EQ(bmp.u32(30), 0u) << "BI_RGB, uncompressed";
        EXPECT_LE(bmp.palette.size(), 256u);
        const size_t rowBytes = size_t(c.width + 3) & ~size_t(3);
        EXPECT_EQ(bmp.bytes.size(), bmp.u32(10) + rowBytes * size_t(c.height));
        for (uint8_t i : bmp.index) ASSERT_LT(i, bmp.palette.size()) << "pixel outside the palette";
    }
}

TEST(ArtFiles, SdlReadsEveryImageAsAPalettised8BitSurface) {
    for (const ImageCase& c : IMAGE_CASES) {
        SCOPED_TRACE(c.file);
        const Bmp& bmp = picture(c.file);
        SDL_RWops* rw = SDL_RWFromConstMem(bmp.bytes.data(), int(bmp.bytes.size()));
        SDL_Surface* s = SDL_LoadBMP_RW(rw, 1);
        ASSERT_NE(s, nullptr) << SDL_GetError();
        EXPECT_EQ(s->w, c.width);
        EXPECT_EQ(s->h, c.height);
        EXPECT_EQ(s->format->BitsPerPixel, 8);
        ASSERT_NE(s->format->palette, nullptr);
        // The top-left pixel as SDL sees it matches the rows read by hand.
        const Colour expected = bmp.at(0, 0);
        SDL_Color got = s->format->palette->colors[static_cast<Uint8*>(s->pixels)[0]];
        EXPECT_EQ((Colour{got.r, got.g, got.b}), expected);
        SDL_FreeSurface(s);
    }
}

// ---------------------------------------------------------------------------
// The transparent colour: only where a blit must let the screen show through.

TEST(TransparentColour, NeverAppearsInTheOpaquePictures) {
    for (const char* file : {"board.bmp", "title.bmp", "banners.bmp", "menu_cursor.bmp", "score_board.bmp"}) {
        SCOPED_TRACE(file);
        const Bmp& bmp = picture(file);
        EXPECT_EQ(countKeyed(bmp, Area{0, 0, bmp.width, bmp.height}), 0);
    }
}

// The game converts the sheets to the 16-bit screen format before keying
// them, so an opaque colour that merely rounds to the key would vanish too.
TEST(TransparentColour, OnA16BitScreenOnlyTheKeyedPixelsMatchTheKey) {
    for (const char* file : {"tiles.bmp", "rotate.bmp"}) {
        SCOPED_TRACE(file);
        const Bmp& bmp = picture(file);
        SDL_Surface* loaded = SDL_LoadBMP_RW(SDL_RWFromConstMem(bmp.bytes.data(), int(bmp.bytes.size())), 1);
        ASSERT_NE(loaded, nullptr);
        SDL_Surface* screenLike =
            SDL_CreateRGBSurface(SDL_SWSURFACE, bmp.width, bmp.height, 16, 0xf800, 0x07e0, 0x001f, 0);
        ASSERT_NE(screenLike, nullptr);
        SDL_BlitSurface(loaded, nullptr, screenLike, nullptr);
        const Uint16 key = Uint16(SDL_MapRGB(screenLike->format, TRANSPARENT_R, TRANSPARENT_G, TRANSPARENT_B));
        int mismatches = 0;
        for (int y = 0; y < bmp.height; ++y)
            for (int x = 0; x < bmp.width; ++x) {
                const Uint16 v = reinterpret_cast<const Uint16*>(static_cast<const Uint8*>(screenLike->pixels) +
                                                                 y * screenLike->pitch)[x];
                if ((v == key) != bmp.keyed(x, y)) ++mismatches;
            }
        EXPECT_EQ(mismatches, 0);
        SDL_FreeSurface(screenLike);
        SDL_FreeSurface(loaded);
    }
}

TEST(TransparentColour, NeverInsideAnOpaqueTileBodyOrPanel) {
    const Bmp& tiles = picture("tiles.bmp");
    for (int band : {BAND_PLAIN, BAND_FROM_PLUG, BAND_FROM_BULB, BAND_CLOSED})
        for (int kind = 1; kind <= TILE_KIND_COUNT; ++kind)
            EXPECT_EQ(countKeyed(tiles, Area{(kind - 1) * TILE_SIZE, band, TILE_SIZE, TILE_SIZE}), 0)
                << "band y " << band << ", kind " << kind;
    const std::pair<const char*, SpriteRegion> opaque[] = {
        {"SPR_EMPTY_CELL", SPR_EMPTY_CELL}, {"SPR_BULB_OFF", SPR_BULB_OFF}, {"SPR_BULB_ON", SPR_BULB_ON},
        {"SPR_PLUG_OFF", SPR_PLUG_OFF},     {"SPR_PLUG_ON", SPR_PLUG_ON},   {"SPR_ENERGY_DOT", SPR_ENERGY_DOT}};
    for (const auto& s : opaque)
        EXPECT_EQ(countKeyed(tiles, Area{s.second.x, s.second.y, s.second.w, s.second.h}), 0) << s.first;
}

// Which sides each kind's wire leaves by (up, right, down, left).
const int KIND_SIDES[12][4] = {
    {0, 0, 0, 0}, {0, 1, 0, 1}, {1, 0, 1, 0}, {0, 1, 1, 0}, {0, 1, 1, 1}, {0, 0, 1, 1},
    {1, 1, 1, 0}, {1, 1, 1, 1}, {1, 0, 1, 1}, {1, 1, 0, 0}, {1, 1, 0, 1}, {1, 0, 0, 1},
};

// Distance of a pixel centre (tile coordinates) from the wire's centre line:
// the segments from the tile's centre to the middle of each open side.
double distanceFromWire(int kind, double px, double py) {
    const double ends[4][2] = {{12, 0}, {24, 12}, {12, 24}, {0, 12}};
    double best = 1e9;
    for (int side = 0; side < 4; ++side) {
        if (!KIND_SIDES[kind][side]) continue;
        double ex = ends[side][0] - 12, ey = ends[side][1] - 12;
        double t = std::max(0.0, std::min(1.0, ((px - 12) * ex + (py - 12) * ey) / (ex * ex + ey * ey)));
        best = std::min(best, std::hypot(px - 12 - ex * t, py - 12 - ey * t));
    }
    return best;
}

TEST(TransparentColour, OverlayBandIsOpenOnlyAlongTheWireOfItsKind) {
    const Bmp& tiles = picture("tiles.bmp");
    // Pixels on the middle of each side, just inside the edge: up, right, down, left.
    const int sideMiddle[4][2] = {{12, 0}, {23, 12}, {12, 23}, {0, 12}};
    for (int kind = 1; kind <= TILE_KIND_COUNT; ++kind) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        const int ox = (kind - 1) * TILE_SIZE, oy = BAND_OVERLAY;
        EXPECT_TRUE(tiles.keyed(ox + 12, oy + 12)) << "the centre shows the wire beneath";
        for (int side = 0; side < 4; ++side)
            EXPECT_EQ(tiles.keyed(ox + sideMiddle[side][0], oy + sideMiddle[side][1]), KIND_SIDES[kind][side] == 1)
                << "side " << side;
        for (int y = 0; y < TILE_SIZE; ++y)
            for (int x = 0; x < TILE_SIZE; ++x)
                if (tiles.keyed(ox + x, oy + y)) {
                    EXPECT_LE(distanceFromWire(kind, x + 0.5, y + 0.5), 5.0) << "hole in the body at " << x << "," << y;
                }
        // The dark body itself is solid in every quarter between the arms.
        for (const auto& p : {std::pair<int, int>{5, 5}, {18, 5}, {5, 18}, {18, 18}})
            EXPECT_FALSE(tiles.keyed(ox + p.first, oy + p.second));
    }
}

TEST(TransparentColour, CursorIsBracketsOnTransparentGround) {
    const Bmp& tiles = picture("tiles.bmp");
    const SpriteRegion& c = SPR_CURSOR;
    EXPECT_EQ(countKeyed(tiles, Area{c.x + 5, c.y + 5, 14, 14}), 14 * 14) << "the tile beneath stays visible";
    for (const auto& corner : {std::pair<int, int>{0, 0}, {c.w - 4, 0}, {0, c.h - 4}, {c.w - 4, c.h - 4}})
        EXPECT_LT(countKeyed(tiles, Area{c.x + corner.first, c.y + corner.second, 4, 4}), 16)
            << "a bracket at corner " << corner.first << "," << corner.second;
}

TEST(TransparentColour, LockMarkerIsTransparentOnlyAtItsCorners) {
    const Bmp& tiles = picture("tiles.bmp");
    const SpriteRegion& m = SPR_LOCK_MARKER;
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x) {
            const int fromCorner = std::min(x, m.w - 1 - x) + std::min(y, m.h - 1 - y);
            if (fromCorner == 0) {
                EXPECT_TRUE(tiles.keyed(m.x + x, m.y + y)) << x << "," << y;
            } else if (fromCorner >= 2) {
                EXPECT_FALSE(tiles.keyed(m.x + x, m.y + y)) << x << "," << y;
            }
        }
}

TEST(TransparentColour, RotationFramesAreDiamondsOnTransparentGround) {
    const Bmp& rotate = picture("rotate.bmp");
    const int n = ROT_FRAME_SIZE;
    for (int band : {ROT_BAND_CW, ROT_BAND_CCW})
        for (int kind = 1; kind <= TILE_KIND_COUNT; ++kind) {
            SCOPED_TRACE("band y " + std::to_string(band) + ", kind " + std::to_string(kind));
            const int ox = (kind - 1) * n;
            for (int y = 0; y < n; ++y)
                for (int x = 0; x < n; ++x) {
                    // Manhattan distance from the frame's centre: a square
                    // turned 45 degrees is a diamond.
                    const double d = std::fabs(x + 0.5 - n / 2.0) + std::fabs(y + 0.5 - n / 2.0);
                    if (d <= 14.0) {
                        EXPECT_FALSE(rotate.keyed(ox + x, band + y)) << "inside at " << x << "," << y;
                    }
                    if (d >= 20.0) {
                        EXPECT_TRUE(rotate.keyed(ox + x, band + y)) << "outside at " << x << "," << y;
                    }
                }
        }
}

TEST(TransparentColour, RingIsFourArrowheadsAroundAnOpenMiddle) {
    const Bmp& rotate = picture("rotate.bmp");
    const SpriteRegion& r = SPR_ROTATE_RING;
    const int cx = r.x + r.w / 2, cy = r.y + r.h / 2;
    EXPECT_EQ(countKeyed(rotate, Area{cx - 12, cy - 12, 24, 24}), 24 * 24) << "the turning tile shows through";
    // Each arrowhead: something opaque near the middle of its side.
    const Area heads[4] = {{cx - 3, r.y, 6, 6}, {r.x + r.w - 6, cy - 3, 6, 6}, {cx - 3, r.y + r.h - 6, 6, 6},
                           {r.x, cy - 3, 6, 6}};
    for (const Area& a : heads) EXPECT_LT(countKeyed(rotate, a), a.w * a.h) << "arrowhead at " << a.x << "," << a.y;
    EXPECT_EQ(countKeyed(rotate, Area{r.x, r.y, 6, 6}), 36) << "the ring's corners are clear";
}

TEST(TransparentColour, UnusedAreasOfTheSheetsAreTransparent) {
    const std::pair<const char*, Area> unused[] = {
        {"tiles.bmp", {264, 24, 24, 48}},   // between the empty cell and the cursor
        {"tiles.bmp", {264, 96, 24, 24}},   // beside the overlay band
        {"tiles.bmp", {154, 120, 1, 24}},   // between the two plug panels
        {"tiles.bmp", {207, 120, 1, 24}},   // after the live plug
        {"tiles.bmp", {208, 132, 6, 12}},   // below the lock marker
        {"tiles.bmp", {214, 120, 74, 24}},  // the rest of the bottom row
        {"rotate.bmp", {374, 40, 40, 28}},  // below the ring
    };
    for (const auto& u : unused) {
        const Area& a = u.second;
        EXPECT_EQ(countKeyed(picture(u.first), a), a.w * a.h) << u.first << " at " << a.x << "," << a.y;
    }
}

// ---------------------------------------------------------------------------
// Colours the game relies on.

TEST(BoardPicture, EmptySquaresAreTheGreyOfTheEmptyCellSpriteWithBlackLinesBetween) {
    const Bmp& board = picture("board.bmp");
    const Bmp& tiles = picture("tiles.bmp");
    for (int y = 0; y < SPR_EMPTY_CELL.h; ++y)
        for (int x = 0; x < SPR_EMPTY_CELL.w; ++x)
            ASSERT_EQ(tiles.at(SPR_EMPTY_CELL.x + x, SPR_EMPTY_CELL.y + y), EMPTY_GREY) << x << "," << y;
    const int right = BOARD_X + BOARD_COLUMNS * CELL_PITCH - 1, bottom = BOARD_Y + BOARD_ROWS * CELL_PITCH - 1;
    for (int y = BOARD_Y; y < bottom; ++y)
        for (int x = BOARD_X; x < right; ++x) {
            const bool onLine = (x - BOARD_X) % CELL_PITCH == TILE_SIZE || (y - BOARD_Y) % CELL_PITCH == TILE_SIZE;
            ASSERT_EQ(board.at(x, y), onLine ? BLACK : EMPTY_GREY) << x << "," << y;
        }
}

TEST(TileSheet, WireCentresOfTheFourBandsAreDistinctColours) {
    const Bmp& tiles = picture("tiles.bmp");
    const int bands[4] = {BAND_PLAIN, BAND_FROM_PLUG, BAND_FROM_BULB, BAND_CLOSED};
    for (int kind = 1; kind <= TILE_KIND_COUNT; ++kind)
        for (int a = 0; a < 4; ++a)
            for (int b = a + 1; b < 4; ++b) {
                const int x = (kind - 1) * TILE_SIZE + 12;
                const Colour ca = tiles.at(x, bands[a] + 12), cb = tiles.at(x, bands[b] + 12);
                EXPECT_GE(distance(ca, cb), 60.0)
                    << "kind " << kind << ": band y " << bands[a] << " " << ca << " vs band y " << bands[b] << " " << cb;
            }
}

TEST(TileSheet, OverlayKeepsTheWireColourOfEveryBandAndDarkensTheBody) {
    const Bmp& tiles = picture("tiles.bmp");
    for (int band : {BAND_PLAIN, BAND_FROM_PLUG, BAND_FROM_BULB, BAND_CLOSED})
        for (int kind = 1; kind <= TILE_KIND_COUNT; ++kind) {
            const int ox = (kind - 1) * TILE_SIZE;
            // Blit the overlay over the tile as the game does: keyed pixels skipped.
            auto composed = [&](int x, int y) {
                return tiles.keyed(ox + x, BAND_OVERLAY + y) ? tiles.at(ox + x, band + y)
                                                               : tiles.at(ox + x, BAND_OVERLAY + y);
            };
            EXPECT_EQ(composed(12, 12), tiles.at(ox + 12, band + 12)) << "band y " << band << ", kind " << kind;
            if (band != BAND_CLOSED) {
                EXPECT_LT(luminance(composed(5, 5)), luminance(tiles.at(ox + 5, band + 5)))
                    << "band y " << band << ", kind " << kind;
            }
        }
}

// Tiles join across the board only if each wire runs out to the middle of
// exactly the sides its kind opens: there the edge shows the wire's core,
// elsewhere the tile's rim.
TEST(TileSheet, WiresRunToTheMiddleOfEveryOpenSideAndNoOther) {
    const Bmp& tiles = picture("tiles.bmp");
    const int sideMiddle[4][2] = {{12, 0}, {23, 12}, {12, 23}, {0, 12}};
    for (int band : {BAND_PLAIN, BAND_FROM_PLUG, BAND_FROM_BULB, BAND_CLOSED})
        for (int kind = 1; kind <= TILE_KIND_COUNT; ++kind) {
            const int ox = (kind - 1) * TILE_SIZE;
            const Colour core = tiles.at(ox + 12, band + 12);
            for (int side = 0; side < 4; ++side) {
                const Colour edge = tiles.at(ox + sideMiddle[side][0], band + sideMiddle[side][1]);
                if (KIND_SIDES[kind][side]) {
                    EXPECT_LT(distance(edge, core), 60.0) << "band y " << band << ", kind " << kind << ", side " << side;
                } else {
                    EXPECT_GT(distance(edge, core), 100.0) << "band y " << band << ", kind " << kind << ", side " << side;
                }
            }
        }
}

// The plug's cable leaves its panel at the right edge and the bulb's enters at
// the left edge, on the row's middle, where the tile wires of columns 0 and 5 end.
TEST(TileSheet, PanelCablesMeetTheWiresAtTheMiddleOfTheRow) {
    const Bmp& tiles = picture("tiles.bmp");
    const std::pair<SpriteRegion, int> ends[] = {
        {SPR_PLUG_OFF, SPR_PLUG_OFF.w - 1}, {SPR_PLUG_ON, SPR_PLUG_ON.w - 1}, {SPR_BULB_OFF, 0}, {SPR_BULB_ON, 0}};
    for (const auto& e : ends) {
        const SpriteRegion& r = e.first;
        SCOPED_TRACE("panel at " + std::to_string(r.x) + "," + std::to_string(r.y));
        EXPECT_GT(luminance(tiles.at(r.x + e.second, r.y + 11)), 100.0);
        EXPECT_GT(luminance(tiles.at(r.x + e.second, r.y + 12)), 100.0);
        EXPECT_LT(luminance(tiles.at(r.x + e.second, r.y + 4)), 40.0);
        EXPECT_LT(luminance(tiles.at(r.x + e.second, r.y + 20)), 40.0);
    }
}

// ---------------------------------------------------------------------------
// Places where the game draws over the pictures.

double brightest(const Bmp& bmp, Area a) {
    double best = 0;
    for (int y = a.y; y < a.y + a.h; ++y)
        for (int x = a.x; x < a.x + a.w; ++x) best = std::max(best, luminance(bmp.at(x, y)));
    return best;
}

TEST(BoardPicture, LabelsOnTheirRowsAndDarkGroundUnderTheNumbers) {
    const Bmp& board = picture("board.bmp");
    // Label rows (ink from x 5) and the areas below where white numbers go.
    const struct {
        const char* label;
        int top, bottom, numberY;
    } rows[] = {{"score", 3, 12, 16}, {"level", 32, 42, 46}, {"to go", 62, 74, 76}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.label);
        EXPECT_GT(brightest(board, Area{5, r.top, 50, r.bottom - r.top + 1}), 150.0) << "label ink on its row";
        // 10-point digits are 13 rows tall; keep them readable.
        EXPECT_LT(brightest(board, Area{3, r.numberY, 52, 13}), 60.0);
    }
}

TEST(BoardPicture, DecorationKeepsClearOfTheEnergyBarAndRowPanels) {
    const Bmp& board = picture("board.bmp");
    EXPECT_LT(brightest(board, Area{61, 8, 6, 222}), 90.0) << "energy bar column";
    // Between panel rows the picture shows through: it continues the black grid lines.
    for (const Area& panels : {Area{69, 8, 51, 224}, Area{269, 8, 51, 224}})
        for (int y = panels.y; y < panels.y + panels.h; ++y)
            for (int x = panels.x; x < panels.x + panels.w; ++x) ASSERT_EQ(board.at(x, y), BLACK) << x << "," << y;
}

TEST(TitlePicture, UnlitLampsLieExactlyUnderTheLampPoints) {
    const Bmp& title = picture("title.bmp");
    const Bmp& lit = picture("menu_cursor.bmp");
    const int points[6][2] = {{121, 158}, {185, 158}, {84, 174}, {233, 174}, {121, 195}, {185, 195}};
    const int n = MENU_CURSOR_SIZE;
    for (const auto& p : points) {
        SCOPED_TRACE("lamp point " + std::to_string(p[0]) + "," + std::to_string(p[1]));
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x)
                ASSERT_EQ(title.at(p[0] + x, p[1] + y), title.at(points[0][0] + x, points[0][1] + y))
                    << "all six lamps alike, at " << x << "," << y;
        // The lamp fills its square: the centre is glass, not background.
        EXPECT_NE(title.at(p[0] + n / 2, p[1] + n / 2), title.at(p[0], p[1]));
        // The lit lamp replaces the square without a seam: same rim corners.
        for (const auto& c : {std::pair<int, int>{0, 0}, {n - 1, 0}, {0, n - 1}, {n - 1, n - 1}})
            EXPECT_EQ(title.at(p[0] + c.first, p[1] + c.second), lit.at(c.first, c.second));
        // Nothing of the lamp spills outside its square (it would be left
        // behind when the lit lamp is drawn): the frame of pixels around the
        // square is plain ground, as dark as the square's corners.
        const Colour ground = title.at(p[0], p[1]);
        for (int i = -1; i <= n; ++i)
            for (const auto& q : {std::pair<int, int>{i, -1}, {i, n}, {-1, i}, {n, i}})
                EXPECT_LT(distance(title.at(p[0] + q.first, p[1] + q.second), ground), 40.0)
                    << "around the square at " << q.first << "," << q.second;
    }
    EXPECT_GT(luminance(lit.at(n / 2, n / 2)), luminance(title.at(points[0][0] + n / 2, points[0][1] + n / 2)) + 80)
        << "the lit lamp glows";
}

TEST(TitlePicture, ModeSlotIsPlainDark) {
    const Bmp& title = picture("title.bmp");
    const Colour slot = title.at(166, 178);
    EXPECT_LT(luminance(slot), 40.0);
    for (int y = 178; y < 178 + 13; ++y)
        for (int x = 166; x < 166 + 52; ++x) ASSERT_EQ(title.at(x, y), slot) << x << "," << y;
}

TEST(ScoreBoardPicture, LabelsOnTheirRowsAndPlainDarkWhereTheValuesGo) {
    const Bmp& scores = picture("score_board.bmp");
    for (int i = 0; i < 5; ++i) {
        const int y = 98 + 24 * i;
        SCOPED_TRACE("row at y " + std::to_string(y));
        EXPECT_GT(brightest(scores, Area{26, y, 127, 16}), 150.0) << "label ink within x 26 to 152";
        EXPECT_LT(brightest(scores, Area{18, y, 8, 16}), 60.0) << "nothing left of x 26";
        const Colour ground = scores.at(163, y);
        EXPECT_LT(luminance(ground), 40.0);
        // 12-point numbers up to seven digits fit with room to spare.
        for (int yy = y; yy < y + 16; ++yy)
            for (int x = 163; x < 290; ++x) ASSERT_EQ(scores.at(x, yy), ground) << x << "," << yy;
    }
}

TEST(BannerPicture, ThreePanelsBetweenWhiteColumns) {
    const Bmp& banners = picture("banners.bmp");
    const Colour white{255, 255, 255};
    for (int x : {BANNER_STAGE_CLEAR - 1, BANNER_PAUSED - 1})
        for (int y = 0; y < BANNERS_HEIGHT; ++y) ASSERT_EQ(banners.at(x, y), white) << x << "," << y;
    // Each banner carries its words: bright lettering in its middle.
    for (int x : {BANNER_GAME_OVER, BANNER_STAGE_CLEAR, BANNER_PAUSED})
        EXPECT_GT(brightest(banners, Area{x + 20, 20, 88, 24}), 200.0) << "banner at " << x;
}

// ---------------------------------------------------------------------------
// The generator itself.

struct TempDir {
    std::string path;
    TempDir() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base ? base : "/tmp") + "/sparkwire-art-XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (mkdtemp(buffer.data())) path = buffer.data();
    }
    ~TempDir() {
        if (!path.empty()) std::system(("rm -rf '" + path + "'").c_str());
    }
};

int runArtgen(const std::string& arguments) {
    const std::string command = std::string("'") + SPARKWIRE_ARTGEN + "' " + arguments + " 2>/dev/null";
    return std::system(command.c_str());
}

TEST(ArtGenerator, SameSourcesGiveTheSameBytes) {
    TempDir first, second;
    ASSERT_FALSE(first.path.empty());
    ASSERT_FALSE(second.path.empty());
    ASSERT_EQ(runArtgen("'" + first.path + "' '" + SPARKWIRE_FONT_SOURCE + "'"), 0);
    ASSERT_EQ(runArtgen("'" + second.path + "' '" + SPARKWIRE_FONT_SOURCE + "'"), 0);
    for (const char* file : IMAGE_FILES) {
        const std::vector<uint8_t> a = fileBytes(first.path + "/" + file), b = fileBytes(second.path + "/" + file);
        EXPECT_FALSE(a.empty()) << file;
        EXPECT_TRUE(a == b) << file << " differs between two runs";
    }
}

TEST(ArtGenerator, RefusesAMissingFontOrOutputFolder) {
    TempDir dir;
    EXPECT_NE(runArtgen("'" + dir.path + "' '" + dir.path + "/no-such-font.ttf'"), 0);
    EXPECT_NE(runArtgen("'" + dir.path + "/no/such/folder' '" + SPARKWIRE_FONT_SOURCE + "'"), 0);
    EXPECT_NE(runArtgen("'" + dir.path + "'"), 0) << "too few arguments";
}

uint32_t be32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | uint32_t(b[at + 3]);
}

uint32_t referenceCrc(const uint8_t* p, size_t n) {
    uint32_t crc = 0xffffffffu;
    for (size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// The contact sheet must open in any PNG viewer: chunk CRCs, the stored
// deflate blocks and the zlib checksum all have to be right.
TEST(ArtGenerator, ContactSheetIsAWellFormedPng) {
    TempDir dir;
    const std::string out = dir.path + "/sheet.png";
    ASSERT_EQ(runArtgen("--contact-sheet '" + out + "' '" + SPARKWIRE_IMAGES_DIR + "' '" + SPARKWIRE_FONT_SOURCE + "'"),
              0);
    const std::vector<uint8_t> png = fileBytes(out);
    const uint8_t signature[8] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
    ASSERT_GT(png.size(), 8u);
    ASSERT_TRUE(std::equal(signature, signature + 8, png.begin()));
    std::vector<uint8_t> zlib;
    uint32_t width = 0, height = 0;
    bool ended = false;
    for (size_t at = 8; at + 12 <= png.size() && !ended;) {
        const uint32_t length = be32(png, at);
        ASSERT_LE(at + 12 + length, png.size());
        const std::string type(png.begin() + long(at + 4), png.begin() + long(at + 8));
        EXPECT_EQ(be32(png, at + 8 + length), referenceCrc(&png[at + 4], length + 4)) << type << " CRC";
        if (type == "IHDR") {
            width = be32(png, at + 8);
            height = be32(png, at + 12);
            EXPECT_EQ(png[at + 16], 8) << "bit depth";
            EXPECT_EQ(png[at + 17], 2) << "RGB";
        }
        if (type == "IDAT") zlib.insert(zlib.end(), png.begin() + long(at + 8), png.begin() + long(at + 8 + length));
        if (type == "IEND") ended = true;
        at += 12 + length;
    }
    ASSERT_TRUE(ended);
    ASSERT_GE(width, uint32_t(3 * SCREEN_WIDTH));
    // Inflate the stored blocks by hand.
    ASSERT_GE(zlib.size(), 6u);
    EXPECT_EQ((zlib[0] * 256 + zlib[1]) % 31, 0) << "zlib header check";
    std::vector<uint8_t> raw;
    size_t at = 2;
    for (bool last = false; !last;) {
        ASSERT_LE(at + 5, zlib.size());
        last = zlib[at] & 1;
        ASSERT_EQ(zlib[at] >> 1 & 3, 0) << "stored block";
        const uint32_t len = zlib[at + 1] | uint32_t(zlib[at + 2]) << 8;
        const uint32_t nlen = zlib[at + 3] | uint32_t(zlib[at + 4]) << 8;
        ASSERT_EQ(len ^ 0xffffu, nlen);
        ASSERT_LE(at + 5 + len, zlib.size());
        raw.insert(raw.end(), zlib.begin() + long(at + 5), zlib.begin() + long(at + 5 + len));
        at += 5 + len;
    }
    ASSERT_EQ(raw.size(), size_t(height) * (size_t(width) * 3 + 1));
    uint32_t a = 1, b = 0;
    for (uint8_t v : raw) {
        a = (a + v) % 65521u;
        b = (b + a) % 65521u;
    }
    ASSERT_EQ(at + 4, zlib.size());
    EXPECT_EQ(be32(zlib, at), b << 16 | a) << "adler32";
}

}  // namespace
