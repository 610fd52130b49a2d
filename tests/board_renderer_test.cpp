// The playing screen, probed pixel by pixel on the real screen surface. The
// tests draw with sheets of their own in which every region has a colour of
// its own, so that each probe tells the candidates apart whatever the game's
// artwork looks like; every expected colour is read back from the sheet at
// the source point of the sprite that should be there.

#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <cstring>
#include <string>
#include <vector>

#include "board_picture.h"
#include "core/game_state.h"
#include "gfx/board_renderer.h"
#include "gfx/sprites.h"
#include "test_support.h"

namespace {

// These tests set up the global game state, draw one frame and compare single screen pixels with
// colours read back from the sheets. The fixture installs a synthetic tile sheet and a plain
// background, made in the screen's own pixel format, so the screen has to exist before they are
// built. Probes given in cell coordinates are turned into screen coordinates and end in one shared
// comparison. The last test repeats the band check with the game's own pictures and compares whole
// cells.
struct Rgb {
    Uint8 r, g, b;
};

constexpr Rgb KEY = {TRANSPARENT_R, TRANSPARENT_G, TRANSPARENT_B};
// The dark blue differs from the blue of the energy dot and of the overlay, so bare background is
// not mistaken for either.
constexpr Rgb BACKGROUND = {0, 0, 120};

Uint32 mapped(SDL_Surface* surface, Rgb colour) {
    return SDL_MapRGB(surface->format, colour.r, colour.g, colour.b);
}

// SDL 1.2 rectangles have 16-bit fields, so the int arguments are cast explicitly; brace
// initialisation would not accept the narrowing otherwise.
void fill(SDL_Surface* surface, int x, int y, int w, int h, Rgb colour) {
    SDL_Rect rect = {Sint16(x), Sint16(y), Uint16(w), Uint16(h)};
    SDL_FillRect(surface, &rect, mapped(surface, colour));
}

// Copying the screen's depth and masks means that a blit needs no colour conversion, so a colour
// read from the sheet equals the one that arrives on the screen. The caller has to free the
// surface.
SDL_Surface* surfaceLikeScreen(int w, int h) {
    const SDL_PixelFormat* format = game.screen->format;
    return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, format->BitsPerPixel, format->Rmask,
                                format->Gmask, format->Bmask, format->Amask);
}

// Bands are given as y offsets into the sheet, so dividing by the tile size turns them into a
// small number for the colour formula.
int bandIndex(int band) { return band / TILE_SIZE; }

// A tile sheet with the game's layout: each kind in each band a flat colour
// of its own; the overlay a dark frame with a see-through middle; the cursor
// one-pixel corner brackets; the lock marker a square with see-through corners.
SDL_Surface* makeTileSheet() {
    SDL_Surface* sheet = surfaceLikeScreen(TILES_WIDTH, TILES_HEIGHT);
    // The whole sheet starts out see-through, so whatever is not painted below leaves the screen
    // as it was.
    fill(sheet, 0, 0, TILES_WIDTH, TILES_HEIGHT, KEY);
    // Kind 0 is the empty cell and has no picture, so kind 1 takes the first place in the sheet
    // and kind k starts at (k - 1) tiles.
    for (int kind = 1; kind <= TILE_KIND_COUNT; ++kind) {
        const int x = (kind - 1) * TILE_SIZE;
        // Red tells the kind and green the band. Kind 5 has red 80 in each of the four bands, and
        // green rises by 48 from one band to the next.
        for (int band : {BAND_PLAIN, BAND_FROM_PLUG, BAND_FROM_BULB, BAND_CLOSED})
            fill(sheet, x, band, TILE_SIZE, TILE_SIZE,
                 {Uint8(16 * kind), Uint8(40 + 48 * bandIndex(band)), 64});
        fill(sheet, x, BAND_OVERLAY, TILE_SIZE, TILE_SIZE, {Uint8(16 * kind), 8, 160});
        // The hole of 16 pixels leaves a frame 4 pixels wide in the 24-pixel tile. A probe at (12,
        // 2) therefore hits the frame, and one at (12, 12) sees the wire below.
        fill(sheet, x + 4, BAND_OVERLAY + 4, 16, 16, KEY);
    }
    const Rgb grey = {EMPTY_CELL_GREY, EMPTY_CELL_GREY, EMPTY_CELL_GREY};
    fill(sheet, SPR_EMPTY_CELL.x, SPR_EMPTY_CELL.y, TILE_SIZE, TILE_SIZE, grey);
    const Rgb bracket = {255, 128, 0};
    const int cx = SPR_CURSOR.x, cy = SPR_CURSOR.y;
    // Strokes of 6 pixels starting at 0 and 18 cover 0 to 5 and 18 to 23 of each edge, so the
    // middle of the edges and the inside stay see-through.
    for (int end : {0, 18}) {
        fill(sheet, cx + end, cy, 6, 1, bracket);
        fill(sheet, cx + end, cy + 23, 6, 1, bracket);
        fill(sheet, cx, cy + end, 1, 6, bracket);
        fill(sheet, cx + 23, cy + end, 1, 6, bracket);
    }
    auto fillRegion = [&](const SpriteRegion& region, Rgb colour) {
        fill(sheet, region.x, region.y, region.w, region.h, colour);
    };
    fillRegion(SPR_BULB_OFF, {100, 0, 0});
    fillRegion(SPR_BULB_ON, {200, 0, 0});
    fillRegion(SPR_PLUG_OFF, {0, 100, 0});
    fillRegion(SPR_PLUG_ON, {0, 200, 0});
    fillRegion(SPR_ENERGY_DOT, {0, 0, 255});
    fillRegion(SPR_LOCK_MARKER, {255, 255, 0});
    // The marker measures 6 by 6, so 0 and 5 are its first and last pixels in both directions. The
    // corners have to be cut after the region is filled, or the fill would cover them.
    for (int corner : {0, 5})
        for (int other : {0, 5})
            fill(sheet, SPR_LOCK_MARKER.x + corner, SPR_LOCK_MARKER.y + other, 1, 1, KEY);
    // From here on, blits from the sheet skip pixels of the key colour. The surface passes to the
    // caller, and the fixture frees it.
    SDL_SetColorKey(sheet, SDL_SRCCOLORKEY, mapped(sheet, KEY));
    return sheet;
}

// The pitch is larger than the tile, which leaves a line of background between neighbouring cells.
int cellX(int column) { return BOARD_X + CELL_PITCH * column; }
int cellY(int row) { return BOARD_Y + CELL_PITCH * row; }

// The fixture owns both surfaces and the game state only borrows them. They live for one test,
// while the state can be renewed several times within it.
class BoardRendering : public ::testing::Test {
protected:
    void SetUp() override {
        resetGame();
        // Both surfaces take their format from the screen, so this has to come first.
        useTestScreen();
        tiles = makeTileSheet();
        background = surfaceLikeScreen(SCREEN_WIDTH, SCREEN_HEIGHT);
        fill(background, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, BACKGROUND);
        freshState();
    }

    // A new game state drawing with this test's sheets.
    void freshState() {
        // Tests that run through a table call this for each case, so that links, locks and flags
        // from the previous case are gone. The reset comes first, since the sheets and the cursor
        // are set on top of it.
        resetGame();
        game.imgTiles = tiles;
        game.imgBoard = background;
        // The cursor waits on an empty cell unless a test moves it.
        game.cursorColumn = 5;
        game.cursorRow = 8;
    }

    void TearDown() override {
        // The game has to let go of the two surfaces before they are freed, or its state would
        // point at released memory.
        useTestScreen();  // the game's own pictures again
        SDL_FreeSurface(tiles);
        SDL_FreeSurface(background);
    }

    // What the sheet holds at a point: the colour a probe of the screen expects.
    SDL_Color sheet(int x, int y) const { return pixelAt(tiles, x, y); }
    // The default offset is the middle of the tile, which lies inside the overlay's hole and away
    // from the cursor brackets.
    SDL_Color tileColour(TileType kind, int band, int dx = 12, int dy = 12) const {
        return sheet((kind - 1) * TILE_SIZE + dx, band + dy);
    }
    SDL_Color sprite(const SpriteRegion& region, int dx, int dy) const {
        return sheet(region.x + dx, region.y + dy);
    }
    SDL_Color backgroundColour() const { return pixelAt(background, 0, 0); }

    // Returning an assertion result lets a failed probe report its position and both colours. The
    // channels are cast to int because a stream would print Uint8 as a character.
    static ::testing::AssertionResult screenShows(int x, int y, SDL_Color expected) {
        const SDL_Color actual = pixelAt(game.screen, x, y);
        if (actual.r == expected.r && actual.g == expected.g && actual.b == expected.b)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "screen (" << x << ", " << y << ") is " << int(actual.r) << "," << int(actual.g)
               << "," << int(actual.b) << ", expected " << int(expected.r) << ","
               << int(expected.g) << "," << int(expected.b);
    }

    // Offsets may lie outside the tile: 24 reaches the line after the cell, and a negative one the
    // line before it.
    static ::testing::AssertionResult cellShows(int column, int row, int dx, int dy,
                                                SDL_Color expected) {
        return screenShows(cellX(column) + dx, cellY(row) + dy, expected);
    }

    // The bytes are copied because the next frame is drawn into the same surface. The pitch is
    // used instead of the width, so any padding at the end of a row is included.
    std::vector<Uint8> screenBytes() const {
        const auto* pixels = static_cast<const Uint8*>(game.screen->pixels);
        return std::vector<Uint8>(pixels, pixels + game.screen->pitch * game.screen->h);
    }

    SDL_Surface* tiles = nullptr;
    SDL_Surface* background = nullptr;
};

TEST_F(BoardRendering, EachTileIsDrawnInTheBandOfItsTwoLinks) {
    struct Case {
        int column;
        TileType kind;
        int32_t plug, bulb;
        int band;
    };
    // The four cases are the four combinations of the two links, each with its own kind and
    // column, so a mixed-up kind shows as clearly as a mixed-up band.
    const Case cases[] = {{0, 1, 0, 0, BAND_PLAIN},
                          {1, 5, 1, 0, BAND_FROM_PLUG},
                          {2, 9, 0, 1, BAND_FROM_BULB},
                          {3, 11, 1, 1, BAND_CLOSED}};
    for (const Case& c : cases) {
        game.board[c.column][3] = c.kind;
        game.plugLinked[c.column][3] = c.plug;
        game.bulbLinked[c.column][3] = c.bulb;
    }
    drawBoard(0);
    for (const Case& c : cases) {
        // Column 0's first pixel column lies under the plug panel.
        EXPECT_TRUE(cellShows(c.column, 3, 1, 0, tileColour(c.kind, c.band, 1, 0)));
        EXPECT_TRUE(cellShows(c.column, 3, 23, 23, tileColour(c.kind, c.band, 23, 23)));
    }
    // An empty cell leaves the board picture; so do the lines between cells.
    EXPECT_TRUE(cellShows(4, 3, 12, 12, backgroundColour()));
    // The tile covers offsets 0 to 23, so 24 is the first pixel beyond it in either direction.
    EXPECT_TRUE(cellShows(0, 3, 24, 12, backgroundColour()));
    EXPECT_TRUE(cellShows(0, 3, 12, 24, backgroundColour()));
}

TEST_F(BoardRendering, OnlyDrawingAClosedTileRaisesTheCircuitFlagAndNothingLowersIt) {
    struct Case {
        const char* name;
        TileType kind;  // at the cursor cell (2,2), linked from both sides
        int hideCursor;
        int mode;
        int32_t pendingBefore, pendingAfter;
    };
    const Case cases[] = {
        {"closed tile", 7, 0, MODE_CLASSIC, 0, 1},
        {"closed tile under a rotation", 7, 1, MODE_CLASSIC, 0, 1},
        {"closed tile in Arcade", 7, 0, MODE_ARCADE, 0, 1},
        {"both links on an empty cell", 0, 0, MODE_CLASSIC, 0, 0},
        {"nothing closed leaves a raised flag raised", 0, 0, MODE_CLASSIC, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The flag is never lowered by drawing, so without a fresh state one closed case would
        // make those after it look raised.
        freshState();
        game.gameMode = c.mode;
        game.cursorColumn = 2;
        game.cursorRow = 2;
        setBoard(BoardPicture(BOARD_ROWS, "++++++"));
        // This has to follow the filling of the board, which puts a cross in the cursor cell too.
        game.board[2][2] = c.kind;
        game.plugLinked[2][2] = game.bulbLinked[2][2] = 1;
        // These two crosses are linked from one side only. They are drawn in each case and must
        // not raise the flag, which the cases expecting 0 confirm.
        game.plugLinked[4][4] = 1;
        game.bulbLinked[0][1] = 1;
        game.circuitPending = c.pendingBefore;
        // With the cursor cell hidden during a rotation, the closed tile itself is not visible,
        // yet drawing has to raise the flag all the same.
        drawBoard(c.hideCursor);
        EXPECT_EQ(game.circuitPending, c.pendingAfter);
    }
}

TEST_F(BoardRendering, ALockedEmptyCellShowsFourMarkersOnTheEmptySquare) {
    game.lockedCells[2][3] = 1;
    drawBoard(0);
    // Offset 3 lies inside the yellow part of the marker, while its own corner is cut out and lets
    // the background through.
    for (const auto& offset : LOCK_MARKER_OFFSETS) {
        EXPECT_TRUE(cellShows(2, 3, offset[0] + 3, offset[1] + 3, sprite(SPR_LOCK_MARKER, 3, 3)));
        // The marker's see-through corner.
        EXPECT_TRUE(cellShows(2, 3, offset[0], offset[1], backgroundColour()));
    }
    EXPECT_TRUE(cellShows(2, 3, 12, 12, backgroundColour()));
    // This point lies at marker height in the middle of the cell, so it shows that the markers do
    // not join into a bar.
    EXPECT_TRUE(cellShows(2, 3, 12, 3, backgroundColour()));
}

TEST_F(BoardRendering, TheCursorDarkensItsTileAndRedrawsTheLockMarkersOnTop) {
    game.cursorColumn = 1;
    game.cursorRow = 2;
    game.board[1][2] = 6;
    // The link from the plug moves the tile out of the plain band, so the probe through the
    // overlay's hole also proves that the wire keeps its link colour under the cursor.
    game.plugLinked[1][2] = 1;
    game.lockedCells[1][2] = 1;
    drawBoard(0);
    // The overlay's frame, with the wire's band showing through its middle.
    EXPECT_TRUE(cellShows(1, 2, 12, 2, tileColour(6, BAND_OVERLAY, 12, 2)));
    EXPECT_TRUE(cellShows(1, 2, 12, 12, tileColour(6, BAND_FROM_PLUG)));
    // Brackets at the corners, markers over the overlay.
    EXPECT_TRUE(cellShows(1, 2, 0, 0, sprite(SPR_CURSOR, 0, 0)));
    EXPECT_TRUE(cellShows(1, 2, 23, 23, sprite(SPR_CURSOR, 23, 23)));
    for (const auto& offset : LOCK_MARKER_OFFSETS)
        EXPECT_TRUE(cellShows(1, 2, offset[0] + 3, offset[1] + 3, sprite(SPR_LOCK_MARKER, 3, 3)));
}

TEST_F(BoardRendering, TheCursorPointFollowsTheDropOffsetButTheOverlayStaysOnTheCell) {
    game.cursorColumn = 1;
    game.cursorRow = 2;
    game.board[1][2] = 6;
    game.dropOffsetX = 3;
    game.dropOffsetY = -2;
    drawBoard(0);
    EXPECT_TRUE(cellShows(1, 2, 3, -2, sprite(SPR_CURSOR, 0, 0)));
    // With the brackets moved away by (3, -2), the cell's own corner shows the overlay. Had they
    // stayed, this pixel would be theirs, and had the overlay moved along, the plain tile would
    // show.
    EXPECT_TRUE(cellShows(1, 2, 0, 0, tileColour(6, BAND_OVERLAY, 0, 0)));
}

TEST_F(BoardRendering, AnEmptyCursorCellShowsOnlyTheBrackets) {
    game.cursorColumn = 3;
    game.cursorRow = 4;
    drawBoard(0);
    EXPECT_TRUE(cellShows(3, 4, 0, 0, sprite(SPR_CURSOR, 0, 0)));
    EXPECT_TRUE(cellShows(3, 4, 23, 0, sprite(SPR_CURSOR, 23, 0)));
    // The overlay's frame would cover this point if it were drawn for an empty cell, and the
    // brackets do not reach it.
    EXPECT_TRUE(cellShows(3, 4, 12, 2, backgroundColour()));
    EXPECT_TRUE(cellShows(3, 4, 12, 12, backgroundColour()));
}

TEST_F(BoardRendering, UnderARotationTheCursorCellIsAnEmptySquare) {
    game.cursorColumn = 1;
    game.cursorRow = 2;
    game.board[1][2] = 6;
    game.lockedCells[1][2] = 1;
    drawBoard(1);
    const SDL_Color grey = sprite(SPR_EMPTY_CELL, 12, 12);
    // The points run along both diagonals. Those at 0 and 23 would show the brackets and those at
    // 12 the wire, so grey throughout means that nothing was drawn over the square.
    for (int d : {0, 5, 12, 23}) {
        EXPECT_TRUE(cellShows(1, 2, d, d, grey));
        EXPECT_TRUE(cellShows(1, 2, 23 - d, d, grey));
    }
}

TEST_F(BoardRendering, ArcadeShowsNoCursorEvenUnderARotation) {
    game.gameMode = MODE_ARCADE;
    game.cursorColumn = 1;
    game.cursorRow = 2;
    game.board[1][2] = 6;
    drawBoard(0);
    // The frame is kept for comparison, because in Arcade a rotation must not change a single byte
    // of it.
    const std::vector<Uint8> normal = screenBytes();
    EXPECT_TRUE(cellShows(1, 2, 0, 0, tileColour(6, BAND_PLAIN, 0, 0)));
    EXPECT_TRUE(cellShows(1, 2, 12, 2, tileColour(6, BAND_PLAIN, 12, 2)));
    drawBoard(1);
    // Comparing inside EXPECT_TRUE keeps a failure from printing the contents of both buffers.
    EXPECT_TRUE(normal == screenBytes());
}

TEST_F(BoardRendering, PlugAndBulbPanelsFollowPowerSwitchAndLight) {
    struct Case {
        int row;
        int32_t powered, enabled, lit;
        // The sprite regions are held by reference, so a case names the shared constant and does
        // not copy it.
        const SpriteRegion& plug;
        const SpriteRegion& bulb;
    };
    // The plug shows as on only if its row has power and it is enabled; rows 1 and 2 each lack one
    // of the two. The bulb follows its own light alone, so it is lit in row 2 without power.
    const Case cases[] = {{0, 1, 1, 1, SPR_PLUG_ON, SPR_BULB_ON},
                          {1, 1, 0, 0, SPR_PLUG_OFF, SPR_BULB_OFF},
                          {2, 0, 1, 1, SPR_PLUG_OFF, SPR_BULB_ON},
                          {8, 0, 0, 0, SPR_PLUG_OFF, SPR_BULB_OFF}};
    for (const Case& c : cases) {
        game.rowPowered[c.row] = c.powered;
        game.plugEnabled[c.row] = c.enabled;
        game.bulbLit[c.row] = c.lit;
        game.board[0][c.row] = 7;  // the plug panel covers this tile's first column
    }
    drawBoard(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        const int y = cellY(c.row);
        EXPECT_TRUE(screenShows(69, y, sprite(c.plug, 0, 0)));
        // The plug panel runs from x 69 to 120, while the cells begin at 120, so it covers exactly
        // one column of the first tile and 121 shows tile again.
        EXPECT_TRUE(screenShows(120, y + 23, sprite(c.plug, 51, 23)));
        EXPECT_TRUE(screenShows(121, y + 12, tileColour(7, BAND_PLAIN, 1, 12)));
        // The last cell starts at 245 and is 24 pixels wide, so the bulb panel begins right after
        // it at 269 and reaches the screen's right edge at 319.
        EXPECT_TRUE(screenShows(269, y, sprite(c.bulb, 0, 0)));
        EXPECT_TRUE(screenShows(319, y + 23, sprite(c.bulb, 50, 23)));
    }
}

TEST_F(BoardRendering, TheEnergyBarFillsFromTheBottomInGroupsLevelWithTheRows) {
    // The dots come in groups of three, and each group starts 25 pixels below the one before: 8,
    // 33, 58 and so on. That keeps three units level with each row.
    const int dotY[ENERGY_MAX] = {8,   16,  24,  33,  41,  49,  58,  66,  74,
                                  83,  91,  99,  108, 116, 124, 133, 141, 149,
                                  158, 166, 174, 183, 191, 199, 208, 216, 224};
    for (int energy : {0, 1, 3, 27}) {
        SCOPED_TRACE(testing::Message() << "energy " << energy);
        game.energy = energy;
        drawBoard(0);
        for (int dot = 0; dot < ENERGY_MAX; ++dot) {
            // The index counts from the top and the bar fills from the bottom. With energy 3, dots
            // 24 to 26 are lit, at y 208, 216 and 224; with energy 0 none is.
            const bool shown = dot >= ENERGY_MAX - energy;
            EXPECT_TRUE(screenShows(61, dotY[dot], shown ? sprite(SPR_ENERGY_DOT, 0, 0)
                                                         : backgroundColour()));
            EXPECT_TRUE(screenShows(66, dotY[dot] + 5, shown ? sprite(SPR_ENERGY_DOT, 5, 5)
                                                             : backgroundColour()));
        }
    }
}

TEST_F(BoardRendering, TheCountersAreDrawnWholeUnderTheirLabels) {
    // A score of seven digits shows whether a long number is cut off, and a level of 0 whether a
    // zero is still drawn as a digit.
    game.score = 1234567;
    game.level = 0;
    game.bulbsToGo = 19;
    drawBoard(0);
    struct Counter {
        const char* text;
        int y;
    };
    for (const Counter& counter : {Counter{"1234567", 16}, Counter{"0", 46}, Counter{"19", 76}}) {
        SCOPED_TRACE(counter.text);
        // The expected text is rendered with the game's own font and colour, so the test holds
        // whatever the glyphs look like.
        SDL_Surface* text = TTF_RenderText_Solid(game.fontSmall, counter.text, game.textColor);
        ASSERT_NE(text, nullptr);
        int inked = 0, mismatches = 0;
        SDL_LockSurface(text);
        for (int y = 0; y < text->h; ++y)
            for (int x = 0; x < text->w; ++x) {
                // A solid rendering has one byte per pixel, with 0 for the background. Rows are
                // stepped by the pitch, since they may be padded beyond the width.
                const bool ink = static_cast<const Uint8*>(text->pixels)[y * text->pitch + x] != 0;
                inked += ink ? 1 : 0;
                // Pixels without ink must show the board picture, so a counter drawn on an opaque
                // box would fail as well.
                const SDL_Color expected = ink ? game.textColor : backgroundColour();
                if (!screenShows(3 + x, counter.y + y, expected)) ++mismatches;
            }
        SDL_UnlockSurface(text);
        SDL_FreeSurface(text);
        // Without any ink the comparison would only check bare background and could pass with no
        // text on the screen.
        EXPECT_GT(inked, 0);
        EXPECT_EQ(mismatches, 0);
    }
}

TEST_F(BoardRendering, EveryFrameStartsFromTheWholeBoardPicture) {
    // The screen is first flooded with a colour unlike the background, so a spot that the frame
    // fails to repaint stands out.
    fill(game.screen, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, {255, 0, 255});
    drawBoard(0);
    // The probes are the four corners and two points near the bottom edge, where the frame adds
    // nothing to the background.
    for (auto [x, y] : {std::pair{0, 0}, {319, 239}, {0, 239}, {319, 0}, {100, 235}, {290, 236}})
        EXPECT_TRUE(screenShows(x, y, backgroundColour()));
}

}  // namespace

namespace {

// Only the three colour channels count; the fourth field of the structure is ignored.
bool sameColour(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// With the game's own pictures: every pixel of a cell is the band sprite's,
// or the board picture's where the sprite is see-through.
TEST(BoardRenderingWithGameArt, EachCellShowsItsBandSpriteOverTheBoardPicture) {
    resetGame();
    // Without the fixture, the game's own pictures stay in place after this call, and those are
    // the ones under test.
    useTestScreen();
    struct Case {
        int column;
        TileType kind;
        int32_t plug, bulb;
        int band;
    };
    const Case cases[] = {{1, 1, 0, 0, BAND_PLAIN},
                          {2, 6, 1, 0, BAND_FROM_PLUG},
                          {3, 9, 0, 1, BAND_FROM_BULB},
                          {4, 7, 1, 1, BAND_CLOSED}};
    for (const Case& c : cases) {
        game.board[c.column][6] = c.kind;
        game.plugLinked[c.column][6] = c.plug;
        game.bulbLinked[c.column][6] = c.bulb;
    }
    // The cursor is parked on an empty cell in another row, so neither overlay nor brackets touch
    // the cells being compared.
    game.cursorColumn = 5;
    game.cursorRow = 8;
    drawBoard(0);
    SDL_Color key;
    // The key colour is mapped to the sheet's format and back, so it is rounded the same way as
    // the pixels read from the sheet. With fewer than 8 bits per channel, the nominal values might
    // match none of them.
    SDL_GetRGB(SDL_MapRGB(game.imgTiles->format, TRANSPARENT_R, TRANSPARENT_G, TRANSPARENT_B),
               game.imgTiles->format, &key.r, &key.g, &key.b);
    for (const Case& c : cases) {
        int mismatches = 0;
        const int x = cellX(c.column), y = cellY(6);
        for (int dy = 0; dy < TILE_SIZE; ++dy)
            for (int dx = 0; dx < TILE_SIZE; ++dx) {
                const SDL_Color sprite = pixelAt(game.imgTiles, (c.kind - 1) * TILE_SIZE + dx,
                                                 c.band + dy);
                // The board picture is read at the screen's own coordinates, since it is drawn
                // from the top left corner at full size.
                const SDL_Color expected = sameColour(sprite, key)
                                               ? pixelAt(game.imgBoard, x + dx, y + dy)
                                               : sprite;
                if (!sameColour(pixelAt(game.screen, x + dx, y + dy), expected)) ++mismatches;
            }
        // Counting first gives one failure for a cell instead of up to 576, one for each pixel.
        EXPECT_EQ(mismatches, 0) << "column " << c.column;
    }
}

}  // namespace
