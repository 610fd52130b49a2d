// Arcade play: the falling tile's deal, fall, landing, soft drop, slides and
// turns; the pass's gates; stage start, stage clear and game over with their
// sounds. Most cases run single passes of the loop on a hand-built board with
// the buttons held directly; a few play whole games through the replay tool.
// Every frame a pass flips is read back and named by what it shows, so a case
// can say "a turn, then the pause, then the playing frame" as "RPF".

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "board/tiles.h"
#include "board/tracing.h"
#include "board_picture.h"
#include "core/game_state.h"
#include "core/random.h"
#include "gfx/board_renderer.h"
#include "gfx/sprites.h"
#include "modes/arcade_game.h"
#include "modes/falling_tile_animation.h"
#include "platform/virtual_platform.h"
#include "replay_support.h"
#include "scenario_support.h"
#include "sound/sound.h"
#include "test_support.h"

namespace {

// --- boards ----------------------------------------------------------------

// An Arcade stage as dealt: six empty rows over three full ones. Corners open
// right and down join nothing, so no circuit closes unless a case makes one.
const BoardPicture OPEN_TOP = {
    "......", "......", "......", "......", "......", "......",
    "rrrrrr", "rrrrrr", "rrrrrr",
};

constexpr TileType CORNER = 3;    // 'r': joins nothing on these boards
constexpr TileType STRAIGHT = 1;  // '-': left to right
constexpr TileType UPRIGHT = 2;   // '|'

// --- pixels ----------------------------------------------------------------

Uint32 rawPixel(SDL_Surface* surface, int x, int y) {
    SDL_LockSurface(surface);
    const Uint8* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
    Uint32 value = surface->format->BytesPerPixel == 2
                       ? reinterpret_cast<const Uint16*>(row)[x]
                       : reinterpret_cast<const Uint32*>(row)[x];
    SDL_UnlockSurface(surface);
    return value;
}

bool seeThrough(SDL_Surface* sheet, int x, int y) {
    return (sheet->flags & SDL_SRCCOLORKEY) != 0 && rawPixel(sheet, x, y) == sheet->format->colorkey;
}

bool samePixel(SDL_Surface* a, int ax, int ay, SDL_Surface* b, int bx, int by) {
    const SDL_Color p = pixelAt(a, ax, ay);
    const SDL_Color q = pixelAt(b, bx, by);
    return p.r == q.r && p.g == q.g && p.b == q.b;
}

bool onScreen(int x, int y) { return x >= 0 && x < SCREEN_WIDTH && y >= 0 && y < SCREEN_HEIGHT; }

SDL_Surface* copyOf(SDL_Surface* surface) {
    return SDL_ConvertSurface(surface, surface->format, SDL_SWSURFACE);
}

// One blit of a sprite, as a drawing is a stack of them.
struct Layer {
    SDL_Surface* sheet;
    int sx, sy, w, h;  // source
    int dx, dy;        // destination on the screen
};

// The solid pixel the topmost layer puts at screen point (x, y), if any.
const Layer* topLayerAt(const std::vector<Layer>& layers, int x, int y) {
    for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
        const int u = x - layer->dx;
        const int v = y - layer->dy;
        if (u < 0 || v < 0 || u >= layer->w || v >= layer->h) continue;
        if (!seeThrough(layer->sheet, layer->sx + u, layer->sy + v)) return &*layer;
    }
    return nullptr;
}

// Every screen pixel shows the topmost solid layer pixel there, or the
// background where every layer is see-through or absent. Returns the number
// of pixels that do not.
int pixelsOffTheLayers(SDL_Surface* picture, SDL_Surface* background,
                       const std::vector<Layer>& layers) {
    int wrong = 0;
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
        for (int x = 0; x < SCREEN_WIDTH; ++x) {
            const Layer* top = topLayerAt(layers, x, y);
            const bool right = top == nullptr
                                   ? samePixel(picture, x, y, background, x, y)
                                   : samePixel(picture, x, y, top->sheet,
                                               top->sx + x - top->dx, top->sy + y - top->dy);
            if (!right) ++wrong;
        }
    }
    return wrong;
}

// The layers of the falling tile with its top-left corner at board-relative (x, y).
std::vector<Layer> fallingTileLayers(int x, int y, TileType kind, bool locked) {
    const int px = BOARD_X + x;
    const int py = BOARD_Y + y;
    const int sheetX = TILE_SIZE * (kind - 1);
    std::vector<Layer> layers = {
        {game.imgTiles, sheetX, BAND_PLAIN, TILE_SIZE, TILE_SIZE, px, py},
        {game.imgTiles, sheetX, BAND_OVERLAY, TILE_SIZE, TILE_SIZE, px, py},
        {game.imgTiles, SPR_CURSOR.x, SPR_CURSOR.y, SPR_CURSOR.w, SPR_CURSOR.h, px, py},
    };
    if (locked) {
        for (const auto& offset : LOCK_MARKER_OFFSETS)
            layers.push_back({game.imgTiles, SPR_LOCK_MARKER.x, SPR_LOCK_MARKER.y,
                              SPR_LOCK_MARKER.w, SPR_LOCK_MARKER.h, px + offset[0],
                              py + offset[1]});
    }
    return layers;
}

// The layers of a quarter turn shown for a tile at board-relative (x, y).
std::vector<Layer> turnLayers(int x, int y, TileType kind, bool clockwise) {
    const int shift = clockwise ? 0 : 1;
    return {
        {game.imgRotate, ROT_FRAME_SIZE * (kind - 1), clockwise ? ROT_BAND_CW : ROT_BAND_CCW,
         ROT_FRAME_SIZE, ROT_FRAME_SIZE, BOARD_X - 5 + x, BOARD_Y - 5 + y},
        {game.imgRotate, SPR_ROTATE_RING.x, SPR_ROTATE_RING.y, SPR_ROTATE_RING.w,
         SPR_ROTATE_RING.h, BOARD_X - 8 + x + shift, BOARD_Y - 8 + y + shift},
    };
}

// Whether every solid pixel of the layers, where on screen, shows in the picture.
bool showsLayers(SDL_Surface* picture, const std::vector<Layer>& layers) {
    for (const Layer& layer : layers) {
        for (int v = 0; v < layer.h; ++v) {
            for (int u = 0; u < layer.w; ++u) {
                const int x = layer.dx + u;
                const int y = layer.dy + v;
                if (!onScreen(x, y)) continue;
                const Layer* top = topLayerAt(layers, x, y);
                if (top != &layer) continue;
                if (!samePixel(picture, x, y, layer.sheet, layer.sx + u, layer.sy + v))
                    return false;
            }
        }
    }
    return true;
}

bool showsRegion(SDL_Surface* picture, int x, int y, SDL_Surface* image, int sx, int sy, int w,
                 int h) {
    for (int v = 0; v < h; ++v)
        for (int u = 0; u < w; ++u)
            if (!samePixel(picture, x + u, y + v, image, sx + u, sy + v)) return false;
    return true;
}

bool showsBanner(SDL_Surface* picture, int bannerX) {
    return showsRegion(picture, BANNER_SCREEN_X, BANNER_SCREEN_Y, game.imgBanners, bannerX, 0,
                       BANNER_WIDTH, BANNERS_HEIGHT);
}

// What a flipped frame shows, as one letter:
//   P paused banner, S score board, G game over banner, C stage clear banner,
//   R the tile turning clockwise, L counter-clockwise, F the falling tile over
//   the board, . a board with no falling tile on it.
char nameFrame(SDL_Surface* frame, const FallingTile& tile) {
    if (showsBanner(frame, BANNER_PAUSED)) return 'P';
    if (showsBanner(frame, BANNER_GAME_OVER)) return 'G';
    if (showsBanner(frame, BANNER_STAGE_CLEAR)) return 'C';
    // Above the record numbers the score board is the plain picture.
    if (showsRegion(frame, 0, 0, game.imgScoreBoard, 0, 0, SCREEN_WIDTH, 90)) return 'S';
    if (tile.fallingActive) {
        const int x = fallingTileX(tile);
        const int y = fallingTileY(tile);
        if (showsLayers(frame, turnLayers(x, y, tile.fallingKind, true))) return 'R';
        if (showsLayers(frame, turnLayers(x, y, tile.fallingKind, false))) return 'L';
        if (showsLayers(frame, fallingTileLayers(x, y, tile.fallingKind, tile.fallingLocked)))
            return 'F';
    }
    return '.';
}

// --- the clock watcher ------------------------------------------------------

std::function<void(Uint32)> onClockRead;

void callOnClockRead(Uint32 now) {
    if (onClockRead) onClockRead(now);
}

// --- fixtures ----------------------------------------------------------------

constexpr Uint32 START = 10000;

class ArcadeTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetGame();  // no sounds from an earlier test
        freshCase();
        setClockWatcher(callOnClockRead);
    }

    void TearDown() override {
        onClockRead = nullptr;
        setClockWatcher(nullptr);
    }

    // A new game state on the open-topped board at START, with every gate
    // shut and no tile falling; the sounds, if loaded, are kept.
    void freshCase() {
        Mix_Chunk* const sounds[] = {game.sndMusic, game.sndLose, game.sndWin, game.sndRotate,
                                     game.sndClosed};
        resetGame();
        useTestScreen();
        game.sndMusic = sounds[0];
        game.sndLose = sounds[1];
        game.sndWin = sounds[2];
        game.sndRotate = sounds[3];
        game.sndClosed = sounds[4];
        game.gameMode = MODE_ARCADE;
        game.level = 1;
        game.bulbsToGo = 10;
        game.musicOn = 1;
        fillRows(game.rowPowered, 1);
        fillRows(game.plugEnabled, 1);
        layBoard(OPEN_TOP);
        setVirtualTime(START);
        run = ArcadeRun{};
        run.running = true;
        run.fallTicks = START;
        run.steerTicks = START;
        run.actionTicks = START;
        framesSeen = 0;
        frames.clear();
        onClockRead = [this](Uint32) { noteFrames(); };
    }

    static void layBoard(const BoardPicture& picture) {
        setBoard(picture);
        retrace();
    }

    // A tile in mid-fall, as a case wants it.
    void fallingAt(int column, int row, int offset, TileType kind = UPRIGHT, bool locked = false) {
        run.tile.fallingActive = true;
        run.tile.fallingColumn = column;
        run.tile.fallingRow = row;
        run.tile.fallingKind = kind;
        run.tile.fallingLocked = locked;
        game.dropOffsetY = offset;
    }

    void openFallGate() { run.fallTicks = START - 1000; }
    void openSteerGate() { run.steerTicks = START - 1000; }
    void openActionGate() { run.actionTicks = START - 1000; }
    static void hold(Button button) { game.buttons[button] = 1; }

    // Names every frame flipped since the last look.
    void noteFrames() {
        if (virtualFrameCount() == framesSeen) return;
        framesSeen = virtualFrameCount();
        frames += nameFrame(virtualLastFrame(), run.tile);
    }

    void pass() {
        playArcadePass(run);
        noteFrames();
    }

    ArcadeRun run;
    uint32_t framesSeen = 0;
    std::string frames;  // one letter per flipped frame, see nameFrame
};

// With the mixer open on the dummy driver and the game's sounds loaded.
class ArcadeSoundTest : public ArcadeTest {
protected:
    void SetUp() override {
        ArcadeTest::SetUp();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0);
        ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 128), 0);
        Mix_AllocateChannels(8);
        game.sndMusic = load("bgm");
        game.sndLose = load("lose");
        game.sndWin = load("win");
        game.sndRotate = load("rotate");
        game.sndClosed = load("closed");
    }

    void TearDown() override {
        ArcadeTest::TearDown();
        Mix_HaltChannel(-1);
        for (Mix_Chunk** chunk : {&game.sndMusic, &game.sndLose, &game.sndWin, &game.sndRotate,
                                  &game.sndClosed}) {
            if (*chunk != nullptr) Mix_FreeChunk(*chunk);
            *chunk = nullptr;
        }
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    static Mix_Chunk* load(const std::string& name) {
        const std::string path = std::string(SPARKWIRE_RUN_DIR "/sounds/") + name + ".wav";
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        EXPECT_NE(chunk, nullptr) << path;
        return chunk;
    }

    static bool cuePlaying(Mix_Chunk* cue) {
        return Mix_Playing(CHANNEL_EFFECTS) != 0 && Mix_GetChunk(CHANNEL_EFFECTS) == cue;
    }

    // The cue started last on the effects channel, whether or not it has
    // played out: a short cue may end in real time before the virtual clock
    // is read again.
    static bool cueStarted(Mix_Chunk* cue) { return Mix_GetChunk(CHANNEL_EFFECTS) == cue; }
};

// --- the deal -------------------------------------------------------------------

// What the generator gives after a seed of t / 2, in the order a spawn draws.
struct Draws {
    int column;
    TileType kind;
    bool locked;
    int secondDraw;  // what a spawn that finds no room leaves next
    int fourthDraw;  // what a spawn that deals a tile leaves next
};

Draws drawsAt(Uint32 t) {
    srand(t / 2);
    Draws d;
    d.column = rand() % 6;
    d.secondDraw = rand();
    d.kind = d.secondDraw % 10 + 1;
    d.locked = rand() % 100 > 75;
    d.fourthDraw = rand();
    return d;
}

// An odd time, so that a seed of the whole time would differ from its half.
Uint32 timeDrawingColumn(int column) {
    for (Uint32 t = START + 1;; t += 2)
        if (drawsAt(t).column == column) return t;
}

struct SpawnCase {
    const char* topRow;  // X: the top cell of that column is taken
    int column;          // where the tile starts, -1 for no room
};

// The generator picks column 3 in every case.
const SpawnCase SPAWN_CASES[] = {
    {"......", 3},
    {"XXX.XX", 3},   // the picked column has room: the others do not matter
    {"...X..", 0},   // the leftmost free column, not a neighbour
    {"X..X..", 1},
    {"XXXX..", 4},   // the first free column may lie to the right
    {"XXXXX.", 5},
    {"XXXXXX", -1},  // no room anywhere
};

TEST_F(ArcadeTest, ATileStartsInThePickedColumnOrElseTheLeftmostFreeOne) {
    const Uint32 t = timeDrawingColumn(3);
    const Draws draws = drawsAt(t);
    for (const SpawnCase& c : SPAWN_CASES) {
        SCOPED_TRACE(c.topRow);
        for (int column = 0; column < BOARD_COLUMNS; ++column)
            game.board[column][0] = c.topRow[column] == 'X' ? CORNER : 0;
        FallingTile tile;
        setVirtualTime(t);
        const bool dealt = spawnFallingTile(tile);
        const int next = nextRandom();  // the game's own next number
        if (c.column < 0) {
            EXPECT_FALSE(dealt);
            EXPECT_FALSE(tile.fallingActive);
            EXPECT_EQ(next, draws.secondDraw) << "no kind or lock is drawn without room";
            continue;
        }
        EXPECT_TRUE(dealt);
        EXPECT_TRUE(tile.fallingActive);
        EXPECT_EQ(tile.fallingColumn, c.column);
        EXPECT_EQ(tile.fallingRow, -1);
        EXPECT_EQ(tile.fallingKind, draws.kind);
        EXPECT_EQ(tile.fallingLocked, draws.locked);
        EXPECT_EQ(next, draws.fourthDraw) << "exactly three draws: column, kind, lock";
    }
}

TEST_F(ArcadeTest, KindElevenIsNeverDealtAndComesOnlyFromATurn) {
    bool seen[TILE_KIND_COUNT + 1] = {};
    int locked = 0;
    constexpr int DEALS = 2000;
    for (int i = 0; i < DEALS; ++i) {
        FallingTile tile;
        const Uint32 t = START + 2 * i;
        setVirtualTime(t);
        ASSERT_TRUE(spawnFallingTile(tile));
        ASSERT_GE(tile.fallingKind, 1);
        ASSERT_LE(tile.fallingKind, 10);
        ASSERT_EQ(tile.fallingKind, drawsAt(t).kind);
        ASSERT_EQ(tile.fallingLocked, drawsAt(t).locked) << "at " << t;
        seen[tile.fallingKind] = true;
        locked += tile.fallingLocked ? 1 : 0;
    }
    for (TileType kind = 1; kind <= 10; ++kind) EXPECT_TRUE(seen[kind]) << kind;
    EXPECT_GT(locked, DEALS / 8);
    EXPECT_LT(locked, DEALS / 3);

    // A turn gives the catalogue's next kind and leaves the board alone.
    const BoardPicture before = boardPicture();
    for (TileType kind = 1; kind <= TILE_KIND_COUNT; ++kind) {
        const TileType clockwise = rotateFallingTile(50, 80, 0, kind);
        const TileType counter = rotateFallingTile(50, 80, 1, kind);
        EXPECT_EQ(clockwise, rotateKindCW(kind)) << kind;
        EXPECT_EQ(counter, rotateKindCCW(kind)) << kind;
        EXPECT_EQ(clockwise == 11, kind == 5) << kind;
        EXPECT_EQ(counter == 11, kind == 9) << kind;
    }
    EXPECT_EQ(boardPicture(), before);
}

// --- drawing the falling tile ---------------------------------------------------

struct DrawCase {
    int x, y;
    TileType kind;
    bool locked;
};

const DrawCase DRAW_CASES[] = {
    {0, -25, 1, true},        // row -1 at its top: only its bottom 7 rows show
    {50, -25 + 10, 7, true},  // top markers above the screen, bottom ones on it
    {125, -1, 4, true},
    {75, 3 * 25 + 12, 11, false},
    {125, 8 * 25, 6, true},   // resting on the bottom row
};

TEST_F(ArcadeTest, TheFallingTileIsDrawnOverTheBoardAndCutOffAtTheTopOfTheScreen) {
    for (const DrawCase& c : DRAW_CASES) {
        SCOPED_TRACE(testing::Message() << "at " << c.x << "," << c.y << " kind " << c.kind);
        drawBoard(0);
        SDL_Surface* board = copyOf(game.screen);
        drawFallingTile(c.x, c.y, c.kind, c.locked ? 1 : 0);
        EXPECT_EQ(pixelsOffTheLayers(game.screen, board, fallingTileLayers(c.x, c.y, c.kind, c.locked)),
                  0);
        SDL_FreeSurface(board);
    }
}

// --- the fall and the landing ---------------------------------------------------

TEST_F(ArcadeTest, ATileFallsAPixelAtATimeAndRestsOnTheDealtRows) {
    pass();
    ASSERT_TRUE(run.tile.fallingActive);
    const int column = run.tile.fallingColumn;
    const TileType kind = run.tile.fallingKind;
    const Uint32 dealtAt = virtualNow();
    int position = -CELL_PITCH;  // the top of row -1
    while (run.tile.fallingActive) {
        pass();
        ASSERT_LT(virtualNow(), dealtAt + 10000);
        if (!run.tile.fallingActive) break;
        const int now = fallingTileY(run.tile);
        ASSERT_TRUE(now == position || now == position + 1) << now << " after " << position;
        ASSERT_LE(game.dropOffsetY, 24);
        position = now;
    }
    // 150 steps from the top of row -1 to the top of row 5, each after more than 20 ms.
    EXPECT_EQ(position, 5 * CELL_PITCH);
    EXPECT_GE(virtualNow() - dealtAt, 150u * 21u);
    EXPECT_EQ(game.board[column][5], kind);
    pass();
    EXPECT_TRUE(run.tile.fallingActive) << "the next pass deals the next tile";
}

TEST_F(ArcadeTest, TheFallStepWaitsForMoreThanTwentyMilliseconds) {
    // The gate is the first clock reading of a pass with a tile in the air.
    for (Uint32 waited : {20u, 21u}) {
        freshCase();
        fallingAt(2, 2, 7);
        run.fallTicks = START - waited;
        pass();
        EXPECT_EQ(game.dropOffsetY, waited > 20 ? 8 : 7) << waited;
    }
}

struct LandingCase {
    const char* what;
    int column, row, offset;
    bool locked;
    bool lands;
};

const LandingCase LANDING_CASES[] = {
    {"in row 8", 2, 8, 0, false, true},
    {"over a tile, pushed 3 pixels into its row", 1, 4, 3, false, true},
    {"locked, over the dealt rows", 4, 5, 0, true, true},
    {"over an empty cell", 1, 3, 7, false, false},
};

TEST_F(ArcadeTest, ATileInRowEightOrOverATileLandsAtTheNextPassAtTheTopOfItsRow) {
    for (const LandingCase& c : LANDING_CASES) {
        SCOPED_TRACE(c.what);
        freshCase();
        game.board[2][8] = 0;          // room at the bottom for the first case
        game.board[1][5] = UPRIGHT;    // a tile to rest on for the second
        retrace();
        fallingAt(c.column, c.row, c.offset, CORNER, c.locked);
        hold(BTN_DOWN);       // cannot push it further
        hold(BTN_ROTATE_CW);  // nothing is left to turn once it lands
        openSteerGate();
        openActionGate();
        pass();
        if (!c.lands) {
            EXPECT_TRUE(run.tile.fallingActive);
            EXPECT_EQ(fallingTileY(run.tile), CELL_PITCH * c.row + c.offset + 5);
            EXPECT_EQ(frames, "RF");
            continue;
        }
        EXPECT_EQ(game.board[c.column][c.row], CORNER) << "not turned, not moved";
        EXPECT_EQ(game.lockedCells[c.column][c.row], 0) << "the lock stays with the falling tile";
        EXPECT_FALSE(run.tile.fallingActive);
        EXPECT_EQ(run.tile.fallingRow, -1);
        EXPECT_EQ(game.dropOffsetY, 0);
        EXPECT_EQ(game.dropOffsetX, 0);
        EXPECT_EQ(frames, ".") << "no falling tile is drawn in the landing pass";
        pass();
        EXPECT_TRUE(run.tile.fallingActive);
        EXPECT_EQ(run.tile.fallingRow, -1);
    }
}

TEST_F(ArcadeTest, ALandingThatClosesACircuitIsResolvedInTheSamePass) {
    layBoard({"......", "......", "......", "......", "......", "-----.",
              "rrrrrr", "rrrrrr", "rrrrrr"});
    fallingAt(5, 5, 0, STRAIGHT);
    game.score = 0;
    pass();
    EXPECT_EQ(game.bulbsToGo, 9);
    EXPECT_EQ(game.score, 6);
    EXPECT_EQ(game.bulbLit[5], 1);
    for (int column = 0; column < BOARD_COLUMNS; ++column) EXPECT_EQ(game.board[column][5], 0);
}

// --- the soft drop, the slides and the turns --------------------------------------

struct DropCase {
    int offset;
    bool fallGateOpen;
    int row, expectedOffset;
};

// A tile in row 2 over empty cells, except where the fall brings it over the dealt rows.
const DropCase DROP_CASES[] = {
    {0, false, 2, 5},
    {19, false, 2, 24},
    {20, false, 3, 5},   // into the next row as far as it still had to go
    {21, false, 3, 4},
    {22, false, 3, 3},
    {23, false, 3, 2},
    {24, false, 3, 1},
    {19, true, 3, 5},    // the fall's pixel first, then the push from 20
};

TEST_F(ArcadeTest, HeldDownPushesTheTileFivePixelsEachOpeningOfTheKeyGate) {
    for (const DropCase& c : DROP_CASES) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset);
        freshCase();
        fallingAt(2, 2, c.offset);
        hold(BTN_DOWN);
        openSteerGate();
        if (c.fallGateOpen) openFallGate();
        pass();
        EXPECT_EQ(run.tile.fallingRow, c.row);
        EXPECT_EQ(game.dropOffsetY, c.expectedOffset);
    }
}

TEST_F(ArcadeTest, TheSoftDropWaitsForItsGateAndForRoomBelow) {
    // The gate shut: nothing moves.
    fallingAt(2, 2, 10);
    hold(BTN_DOWN);
    pass();
    EXPECT_EQ(game.dropOffsetY, 10);

    // The fall brings the tile to the top of row 5, over the dealt rows: no push.
    SetUp();
    fallingAt(2, 4, 24);
    hold(BTN_DOWN);
    openSteerGate();
    openFallGate();
    pass();
    EXPECT_EQ(run.tile.fallingRow, 5);
    EXPECT_EQ(game.dropOffsetY, 0);
}

struct SlideCase {
    const char* what;
    bool left, right;
    int column, row, offset;
    std::vector<std::pair<int, int>> taken;  // cells filled for the case
    int expectedColumn;
    int slides;
};

const SlideCase SLIDE_CASES[] = {
    {"at the top of its row", false, true, 2, 3, 0, {}, 2, 0},
    {"one pixel down", false, true, 2, 3, 1, {}, 3, 1},
    {"left, with the neighbour in its row taken", true, false, 2, 3, 1, {{1, 3}}, 2, 0},
    {"left, with the neighbour below taken", true, false, 2, 3, 1, {{1, 4}}, 2, 0},
    {"left from column 0", true, false, 0, 3, 5, {}, 0, 0},
    {"right from column 5", false, true, 5, 3, 5, {}, 5, 0},
    {"above the board: only the neighbour's top cell counts", false, true, 2, -1, 4,
     {{3, 1}, {3, 2}, {3, 3}, {3, 4}, {3, 5}}, 3, 1},
    {"above the board, the neighbour's top cell taken", false, true, 2, -1, 4, {{3, 0}}, 2, 0},
    {"both held: there and back", true, true, 2, 3, 1, {}, 2, 2},
    {"both held at the right edge: left first, then back", true, true, 5, 3, 1, {}, 5, 2},
    {"both held, the right blocked: left and back", true, true, 2, 3, 1, {{3, 3}}, 2, 2},
};

TEST_F(ArcadeTest, ATileSlidesOnlyOncePastTheTopOfItsRowAndIntoFreeCells) {
    for (const SlideCase& c : SLIDE_CASES) {
        SCOPED_TRACE(c.what);
        freshCase();
        for (const auto& [column, row] : c.taken) game.board[column][row] = CORNER;
        retrace();
        fallingAt(c.column, c.row, c.offset);
        if (c.left) hold(BTN_LEFT);
        if (c.right) hold(BTN_RIGHT);
        const Uint32 before = virtualNow();
        pass();
        EXPECT_EQ(run.tile.fallingColumn, c.expectedColumn);
        EXPECT_EQ(game.dropOffsetX, 0);
        EXPECT_EQ(game.dropOffsetY, c.offset) << "no fall meanwhile";
        EXPECT_EQ(frames, std::string(5 * c.slides, 'F') + "F");
        EXPECT_GE(virtualNow() - before, 250u * c.slides);
    }
}

TEST_F(ArcadeTest, ASlideMovesFivePixelsAFrameForFiveFramesOfFiftyMilliseconds) {
    std::vector<int> offsets;
    std::vector<Uint32> flippedAt;
    uint32_t seen = virtualFrameCount();
    onClockRead = [&](Uint32 now) {
        if (virtualFrameCount() == seen) return;
        seen = virtualFrameCount();
        offsets.push_back(game.dropOffsetX);
        flippedAt.push_back(now);
    };
    fallingAt(3, 2, 6);
    slideFallingTile(run.tile, -1);
    EXPECT_EQ(offsets, (std::vector<int>{-5, -10, -15, -20, -25}));
    for (size_t i = 1; i < flippedAt.size(); ++i) EXPECT_GE(flippedAt[i] - flippedAt[i - 1], 50u);
    EXPECT_EQ(run.tile.fallingColumn, 2);
    EXPECT_EQ(game.dropOffsetX, 0);
}

struct ActionCase {
    const char* what;
    bool locked;
    TileType kind;
    std::vector<Button> held;
    bool gateOpen;
    TileType expectedKind;
    const char* expectedFrames;
};

const ActionCase ACTION_CASES[] = {
    {"clockwise", false, 5, {BTN_ROTATE_CW}, true, 11, "RF"},
    {"counter-clockwise", false, 9, {BTN_ROTATE_CCW}, true, 11, "LF"},
    {"both: there and back", false, 3, {BTN_ROTATE_CW, BTN_ROTATE_CCW}, true, 3, "RLF"},
    {"the gate shut", false, 5, {BTN_ROTATE_CW}, false, 5, "F"},
    {"locked", true, 5, {BTN_ROTATE_CW, BTN_ROTATE_CCW}, true, 5, "F"},
    {"locked, pause", true, 5, {BTN_ROTATE_CW, BTN_PAUSE}, true, 5, "PF"},
    {"locked, score board", true, 5, {BTN_SCORES}, true, 5, "SF"},
    {"a turn, the pause, the score board", false, 5,
     {BTN_ROTATE_CW, BTN_PAUSE, BTN_SCORES}, true, 11, "RPSF"},
    {"after a quit: the turn, but no screens", false, 5,
     {BTN_QUIT, BTN_ROTATE_CW, BTN_PAUSE, BTN_SCORES}, true, 11, "RF"},
};

TEST_F(ArcadeTest, ALockedTileRefusesBothTurnsWhileThePauseAndScoreBoardStillOpen) {
    for (const ActionCase& c : ACTION_CASES) {
        SCOPED_TRACE(c.what);
        freshCase();
        fallingAt(2, 3, 5, c.kind, c.locked);
        for (Button button : c.held) hold(button);
        openSteerGate();
        if (c.gateOpen) openActionGate();
        pass();
        EXPECT_EQ(run.tile.fallingKind, c.expectedKind);
        EXPECT_EQ(frames, c.expectedFrames);
    }
}

// --- the key gate: volume, music and quit ----------------------------------------

TEST_F(ArcadeTest, TheVolumeStepsOncePerPassWithoutAGate) {
    fallingAt(2, 2, 3);
    hold(BTN_VOLUME_DOWN);
    for (int i = 0; i < 3; ++i) pass();
    EXPECT_EQ(game.volume, 125);
}

struct MusicCase {
    const char* what;
    int musicOn;
    bool playing;  // the channel, which a case may set against musicOn
    bool offHeld, onHeld;
    int expectedOn;
    bool expectedPlaying;
};

const MusicCase MUSIC_CASES[] = {
    {"off", 1, true, true, false, 0, false},
    {"on", 0, false, false, true, 1, true},
    {"on while already on does not start the tune", 1, false, false, true, 1, false},
    {"off while already off does not stop the channel", 0, true, true, false, 0, true},
    {"both while on: off, then on again", 1, true, true, true, 1, true},
};

TEST_F(ArcadeSoundTest, EachMusicKeyLooksAtTheSwitchBeforeActing) {
    for (const MusicCase& c : MUSIC_CASES) {
        SCOPED_TRACE(c.what);
        game.buttons[BTN_MUSIC_OFF] = c.offHeld;
        game.buttons[BTN_MUSIC_ON] = c.onHeld;
        game.musicOn = c.musicOn;
        if (c.playing)
            startMusic();
        else
            Mix_HaltChannel(CHANNEL_MUSIC);
        fallingAt(2, 2, 3);
        openSteerGate();
        pass();
        EXPECT_EQ(game.musicOn, c.expectedOn);
        EXPECT_EQ(musicPlaying(), c.expectedPlaying);
    }
}

TEST_F(ArcadeSoundTest, QuitZeroesTheScoreStopsAllSoundAndEndsAfterThePass) {
    game.score = 57;
    startMusic();
    playCue(game.sndWin);
    fallingAt(2, 2, 3);
    hold(BTN_QUIT);
    openSteerGate();
    const Uint32 before = virtualNow();
    pass();
    EXPECT_FALSE(run.running);
    EXPECT_EQ(game.score, 0);
    EXPECT_FALSE(musicPlaying());
    EXPECT_EQ(Mix_Playing(CHANNEL_EFFECTS), 0);
    EXPECT_GE(virtualNow() - before, 500u);
    EXPECT_EQ(frames, "F") << "the pass still ends with its frame, and no banner follows";
}

TEST_F(ArcadeSoundTest, ATurnPlaysItsCueBeforeItsFrameIsShown) {
    Mix_PlayChannelTimed(CHANNEL_EFFECTS, game.sndClosed, 0, -1);
    Mix_HaltChannel(CHANNEL_EFFECTS);
    ASSERT_TRUE(cueStarted(game.sndClosed));
    bool cueWithFrame = false;
    const uint32_t before = virtualFrameCount();
    onClockRead = [&](Uint32) {
        if (virtualFrameCount() == before + 1 && !cueWithFrame)
            cueWithFrame = cueStarted(game.sndRotate);
    };
    EXPECT_EQ(rotateFallingTile(50, 80, 0, 5), 11);
    EXPECT_TRUE(cueWithFrame);
}

// --- stages -----------------------------------------------------------------------

TEST_F(ArcadeSoundTest, AStageStartsWithSixEmptyRowsMusicAndNoTile) {
    for (int musicOn : {1, 0}) {
        SCOPED_TRACE(musicOn);
        Mix_HaltChannel(CHANNEL_MUSIC);
        game.musicOn = musicOn;
        game.level = 7;
        game.energy = 13;
        game.circuitPending = 1;  // left by the last frame of an earlier game
        game.dropOffsetX = 10;
        fallingAt(3, 4, 12, CORNER, true);
        setVirtualTime(START + 777);
        startArcadeStage(run);
        EXPECT_EQ(musicPlaying(), musicOn == 1);
        EXPECT_TRUE(run.running);
        EXPECT_EQ(game.bulbsToGo, 16);
        EXPECT_EQ(run.fallTicks, START + 777);
        EXPECT_EQ(run.steerTicks, START + 777);
        EXPECT_EQ(run.actionTicks, START + 777);
        EXPECT_FALSE(run.tile.fallingActive);
        EXPECT_EQ(run.tile.fallingRow, -1);
        EXPECT_EQ(game.dropOffsetX, 0);
        EXPECT_EQ(game.dropOffsetY, 0);
        for (int column = 0; column < BOARD_COLUMNS; ++column)
            for (int row = 0; row < BOARD_ROWS; ++row)
                EXPECT_EQ(game.board[column][row] != 0, row >= 6) << column << "," << row;
        EXPECT_EQ(lockCount(), 0);
        EXPECT_EQ(game.energy, 13) << "Arcade neither fills nor drains the bar";
        EXPECT_EQ(game.circuitPending, 1);
    }
}

struct StageClearCase {
    int level;
    int expectedLevel;
};

const StageClearCase STAGE_CLEAR_CASES[] = {{1, 2}, {29, 30}, {30, 30}};

TEST_F(ArcadeSoundTest, AClearedStageRaisesTheLevelUpToThirtyAndDealsAnew) {
    for (const StageClearCase& c : STAGE_CLEAR_CASES) {
        SCOPED_TRACE(c.level);
        freshCase();
        game.level = c.level;
        game.bulbsToGo = 0;  // the pass's resolution lit the last bulb
        game.highScores[MODE_ARCADE][REC_BEST_LEVEL] = 7;
        startMusic();
        fallingAt(2, 4, 6);
        bool bannerSeen = false;
        bool musicWithBanner = true;
        bool winCueWithBanner = false;
        onClockRead = [&](Uint32) {
            noteFrames();
            if (frames == "FC" && !bannerSeen) {
                bannerSeen = true;
                musicWithBanner = musicPlaying();
                winCueWithBanner = cuePlaying(game.sndWin);
            }
        };
        pass();
        EXPECT_EQ(frames, "FC");
        EXPECT_FALSE(musicWithBanner) << "the tune stops before the banner";
        EXPECT_TRUE(winCueWithBanner);
        EXPECT_EQ(game.level, c.expectedLevel);
        EXPECT_EQ(game.bulbsToGo, c.expectedLevel + 9);
        EXPECT_EQ(game.highScores[MODE_ARCADE][REC_BEST_LEVEL], 7);
        EXPECT_TRUE(run.running);
        EXPECT_FALSE(run.tile.fallingActive) << "the tile still falling is dropped";
        EXPECT_EQ(game.board[2][4], 0);
        EXPECT_TRUE(musicPlaying()) << "the next stage starts the tune again";
    }
}

// Row 8 is wired from its plug to its bulb: the pass's frame shows it closed
// and its resolution lights the stage's last bulb.
const BoardPicture LAST_BULB = {
    "......", "......", "......", "......", "......", "......",
    "rrrrrr", "rrrrrr", "------",
};

TEST_F(ArcadeSoundTest, AQuitInThePassThatLightsTheLastBulbEndsTheGame) {
    for (bool quit : {true, false}) {
        SCOPED_TRACE(quit ? "with a quit" : "without a quit");
        freshCase();
        layBoard(LAST_BULB);
        game.bulbsToGo = 1;
        fallingAt(0, 2, 5);
        if (quit) hold(BTN_QUIT);
        openSteerGate();
        pass();
        EXPECT_EQ(run.running, !quit);
        EXPECT_EQ(game.level, quit ? 1 : 2);
        EXPECT_EQ(frames.find('C') != std::string::npos, !quit) << frames;
        if (quit) {
            // The board as the resolution left it: row 8 gone, the rest fallen a row.
            EXPECT_EQ(boardPicture(), (BoardPicture{"......", "......", "......", "......",
                                                    "......", "......", "......", "rrrrrr",
                                                    "rrrrrr"}));
            EXPECT_EQ(game.bulbsToGo, 0);
        } else {
            EXPECT_EQ(game.bulbsToGo, 11);
        }
    }
}

TEST_F(ArcadeSoundTest, GameOverWhenNoTopCellIsFreeWithTheTunePlayingUnderTheLoseCue) {
    layBoard(BoardPicture(BOARD_ROWS, "rrrrrr"));
    const BoardPicture full = boardPicture();
    game.score = 42;
    startMusic();
    const Uint32 before = virtualNow();
    bool musicUntilBannerEnds = true;
    bool loseCueWithBanner = false;
    Uint32 bannerAt = 0;
    onClockRead = [&](Uint32 now) {
        noteFrames();
        musicUntilBannerEnds = musicUntilBannerEnds && musicPlaying();
        if (frames == "G" && bannerAt == 0) {
            bannerAt = now;
            loseCueWithBanner = cuePlaying(game.sndLose);
            EXPECT_EQ(game.score, 0);
        }
    };
    pass();
    EXPECT_FALSE(run.running);
    EXPECT_EQ(frames, "G") << "nothing is drawn before the banner";
    EXPECT_GE(bannerAt - before, 500u);
    EXPECT_TRUE(loseCueWithBanner);
    EXPECT_TRUE(musicUntilBannerEnds);
    EXPECT_GT(virtualNow() - bannerAt, 3000u);
    EXPECT_FALSE(musicPlaying());
    EXPECT_EQ(Mix_Playing(CHANNEL_EFFECTS), 0);
    EXPECT_EQ(game.score, 0);
    EXPECT_EQ(boardPicture(), full);
}

TEST(ArcadeScore, ACircuitResolvedInThePassThatQuitsLeavesNoScoreForTheNextGame) {
    resetGame();
    useTestScreen();
    game.level = 1;
    game.gameMode = MODE_ARCADE;
    Timeline timeline;
    // The quit is taken at the first opening of the key gate; while its half
    // second runs a circuit closes, and the same pass resolves it.
    timeline.at(100, [] {
        setBoard({"......", "......", "......", "......", "......", "......", "rrrrrr",
                  "------", "rrrrrr"});
        retrace();
        game.circuitPending = 1;
    });
    timeline.giveUpAt(60000);
    holdKey(SDLK_ESCAPE, 0, 2000);
    playArcadeGame();
    EXPECT_EQ(game.highScores[MODE_ARCADE][REC_LONGEST_LINK], 6) << "the circuit was resolved";
    EXPECT_EQ(game.score, 0);
    EXPECT_LT(virtualNow(), 2000u);
}

// --- whole games, from the title menu ---------------------------------------------

// From the title menu: down to the mode entry, two steps right to Arcade, back
// up to the start entry and start.
const std::string START_ARCADE =
    "0 down DOWN\n130 up DOWN\n"
    "200 down RIGHT\n400 up RIGHT\n"
    "450 down UP\n560 up UP\n"
    "600 down SPACE\n700 up SPACE\n";

bool rowsEmptyAbove(const StateLine& state, int firstFullRow) {
    const std::vector<int> board = state.values("board");
    for (int column = 0; column < BOARD_COLUMNS; ++column)
        for (int row = 0; row < BOARD_ROWS; ++row)
            if ((board[column * BOARD_ROWS + row] != 0) != (row >= firstFullRow)) return false;
    return true;
}

TEST(ArcadeGame, TheMusicPlaysFromTheStageStartUntilTheQuit) {
    ReplayRun run = runReplay(START_ARCADE +
                              "1000 state\n"
                              "3000 state\n"
                              "3000 down ESCAPE\n3100 up ESCAPE\n"
                              "4000 state\n6000 state\n"
                              "6100 end\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    const StateLine& started = run.states.at(0);
    EXPECT_EQ(started.value("gameMode"), MODE_ARCADE);
    EXPECT_EQ(started.value("level"), 1);
    EXPECT_EQ(started.value("bulbsToGo"), 10);
    EXPECT_EQ(started.value("musicPlaying"), 1);
    EXPECT_TRUE(rowsEmptyAbove(started, 6));
    EXPECT_EQ(run.states.at(1).value("musicPlaying"), 1);

    const StateLine& quit = run.states.at(2);
    EXPECT_EQ(quit.value("musicPlaying"), 0);
    EXPECT_EQ(quit.value("score"), 0);
    // Back in the title menu: nothing falls any more.
    EXPECT_EQ(run.states.at(3).values("board"), quit.values("board"));
}

TEST(ArcadeGame, TilesPiledToTheTopEndTheGameInSilence) {
    // Held down, the tiles come down fast wherever they are dealt.
    ReplayRun run = runReplay(START_ARCADE +
                              "800 down DOWN\n"
                              "30000 state\n35000 state\n35001 end\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    const StateLine& over = run.states.at(0);
    const std::vector<int> board = over.values("board");
    for (int column = 0; column < BOARD_COLUMNS; ++column)
        EXPECT_NE(board[column * BOARD_ROWS], 0) << "top cell of column " << column;
    EXPECT_EQ(over.value("score"), 0);
    EXPECT_EQ(over.value("musicPlaying"), 0);
    EXPECT_EQ(over.value("level"), 1);
    // Arcade never drains the bar or takes power from a row.
    EXPECT_EQ(over.value("energy"), 0);
    EXPECT_EQ(over.values("rowPowered"), std::vector<int>(BOARD_ROWS, 1));
    EXPECT_EQ(run.states.at(1).values("board"), board) << "the game has ended";
}

}  // namespace
