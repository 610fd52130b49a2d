// What a playing frame and the board rules cost.
//
//   sparkwire-bench                       Google Benchmark runs
//   sparkwire-bench --callgrind-frames N  draws N frames through
//       measuredDrawBoard, N through measuredFloor and N retraces of the
//       all-crosses board through measuredRetrace, and exits; for
//       valgrind --tool=callgrind --toggle-collect='*measured*'
//       (callgrind_annotate --inclusive=yes then shows each one's cost).
//
// The floor replays the very blits and text renders of a frame from a list
// prepared once, without any game logic: what SDL itself costs. drawBoard
// should stay close to it.

#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/lifecycle.h"
#include "board/resolution.h"
#include "board/tiles.h"
#include "board/tracing.h"
#include "core/game_state.h"
#include "gfx/board_renderer.h"
#include "gfx/embedded_images.h"
#include "gfx/sprites.h"
#include "platform/virtual_platform.h"

namespace {

// --- the screen and the pictures, as the game loads them --------------------

void setColourKey(SDL_Surface* image) {
    SDL_SetColorKey(image, SDL_SRCCOLORKEY,
                    SDL_MapRGB(image->format, TRANSPARENT_R, TRANSPARENT_G, TRANSPARENT_B));
}

void openScreen() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    SDL_Init(SDL_INIT_VIDEO);
    game.screen = SDL_SetVideoMode(SCREEN_WIDTH, SCREEN_HEIGHT, 16, 0);
    if (game.screen == nullptr) {
        std::fprintf(stderr, "no screen: %s\n", SDL_GetError());
        std::exit(1);
    }
    TTF_Init();
    game.imgBoard = loadImageFromMemory(boardBmp, boardBmpSize);
    game.imgTiles = loadImageFromMemory(tilesBmp, tilesBmpSize);
    game.imgRotate = loadImageFromMemory(rotateBmp, rotateBmpSize);
    setColourKey(game.imgTiles);
    setColourKey(game.imgRotate);
    game.fontSmall = TTF_OpenFont(SPARKWIRE_RUN_DIR "/font.ttf", 10);
    game.fontLarge = TTF_OpenFont(SPARKWIRE_RUN_DIR "/font.ttf", 12);
    if (game.fontSmall == nullptr) {
        std::fprintf(stderr, "no font in %s\n", SPARKWIRE_RUN_DIR);
        std::exit(1);
    }
    initTileSides();
    useVirtualPlatform();
}

// A busy frame: every cell holds a tile, the four bands take turns, ten cells
// are locked, the cursor sits on a locked tile, every panel and dot is lit
// and the counters are long.
void layBusyBoard() {
    srand(12345);
    for (int column = 0; column < BOARD_COLUMNS; ++column)
        for (int row = 0; row < BOARD_ROWS; ++row) {
            game.board[column][row] = rand() % TILE_KIND_COUNT + 1;
            const int band = (column + row) % 4;
            game.plugLinked[column][row] = band == 1 || band == 3;
            game.bulbLinked[column][row] = band == 2 || band == 3;
            game.lockedCells[column][row] = (column * BOARD_ROWS + row) % 5 == 0 && column < 5;
        }
    for (int row = 0; row < BOARD_ROWS; ++row) {
        game.rowPowered[row] = 1;
        game.plugEnabled[row] = row % 2;
        game.bulbLit[row] = row % 3 == 0;
    }
    game.gameMode = MODE_CLASSIC;
    game.cursorColumn = 0;
    game.cursorRow = 5;  // locked, see above
    game.energy = ENERGY_MAX;
    game.score = 1234567;
    game.level = 40;
    game.bulbsToGo = 49;
}

void layAllCrosses() {
    for (auto& column : game.board)
        for (int32_t& kind : column) kind = 7;
    for (int row = 0; row < BOARD_ROWS; ++row) {
        game.rowPowered[row] = 1;
        game.plugEnabled[row] = 1;
        game.bulbLit[row] = 0;
    }
}

// --- the floor: the frame's blits and texts, from a list ---------------------

struct PreparedBlit {
    SDL_Surface* source;
    SDL_Rect from;
    SDL_Rect to;
};

struct PreparedText {
    std::string text;
    int x, y;
};

struct PreparedFrame {
    std::vector<PreparedBlit> blits;
    std::vector<PreparedText> texts;
};

void addBlit(PreparedFrame& frame, SDL_Surface* source, int sx, int sy, int w, int h, int dx,
             int dy) {
    frame.blits.push_back({source, {Sint16(sx), Sint16(sy), Uint16(w), Uint16(h)},
                           {Sint16(dx), Sint16(dy), Uint16(w), Uint16(h)}});
}

void addSprite(PreparedFrame& frame, const SpriteRegion& region, int dx, int dy) {
    addBlit(frame, game.imgTiles, region.x, region.y, region.w, region.h, dx, dy);
}

// Written out once from the busy board, in the order a frame is composed.
PreparedFrame prepareFrame() {
    PreparedFrame frame;
    auto cellX = [](int column) { return BOARD_X + CELL_PITCH * column; };
    auto cellY = [](int row) { return BOARD_Y + CELL_PITCH * row; };
    auto markers = [&](int column, int row) {
        for (const auto& offset : LOCK_MARKER_OFFSETS)
            addSprite(frame, SPR_LOCK_MARKER, cellX(column) + offset[0], cellY(row) + offset[1]);
    };
    addBlit(frame, game.imgBoard, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, 0, 0);
    for (int column = 0; column < BOARD_COLUMNS; ++column)
        for (int row = 0; row < BOARD_ROWS; ++row) {
            const int kind = game.board[column][row];
            const int bands[4] = {BAND_PLAIN, BAND_FROM_PLUG, BAND_FROM_BULB, BAND_CLOSED};
            const int band =
                bands[game.plugLinked[column][row] + 2 * game.bulbLinked[column][row]];
            addBlit(frame, game.imgTiles, (kind - 1) * TILE_SIZE, band, TILE_SIZE, TILE_SIZE,
                    cellX(column), cellY(row));
            if (game.lockedCells[column][row]) markers(column, row);
        }
    const int column = game.cursorColumn, row = game.cursorRow;
    addBlit(frame, game.imgTiles, (game.board[column][row] - 1) * TILE_SIZE, BAND_OVERLAY,
            TILE_SIZE, TILE_SIZE, cellX(column), cellY(row));
    addSprite(frame, SPR_CURSOR, cellX(column), cellY(row));
    markers(column, row);
    for (int r = 0; r < BOARD_ROWS; ++r) {
        addSprite(frame, game.rowPowered[r] && game.plugEnabled[r] ? SPR_PLUG_ON : SPR_PLUG_OFF,
                  69, cellY(r));
        addSprite(frame, game.bulbLit[r] ? SPR_BULB_ON : SPR_BULB_OFF, 269, cellY(r));
    }
    for (int dot = ENERGY_MAX - game.energy; dot < ENERGY_MAX; ++dot)
        addSprite(frame, SPR_ENERGY_DOT, 61, 8 * dot + dot / 3 + 8);
    frame.texts = {{std::to_string(game.score), 3, 16},
                   {std::to_string(game.level), 3, 46},
                   {std::to_string(game.bulbsToGo), 3, 76}};
    return frame;
}

void drawPreparedBlits(const PreparedFrame& frame) {
    for (const PreparedBlit& blit : frame.blits) {
        SDL_Rect from = blit.from;
        SDL_Rect to = blit.to;  // SDL writes the clipped rectangle back
        SDL_BlitSurface(blit.source, &from, game.screen, &to);
    }
}

void drawPreparedTexts(const PreparedFrame& frame) {
    for (const PreparedText& text : frame.texts) {
        SDL_Surface* rendered = TTF_RenderText_Solid(game.fontSmall, text.text.c_str(),
                                                     game.textColor);
        SDL_Rect to = {Sint16(text.x), Sint16(text.y), 0, 0};
        SDL_BlitSurface(rendered, nullptr, game.screen, &to);
        SDL_FreeSurface(rendered);
    }
}

std::vector<Uint8> screenBytes() {
    const auto* pixels = static_cast<const Uint8*>(game.screen->pixels);
    return std::vector<Uint8>(pixels, pixels + game.screen->pitch * game.screen->h);
}

// The floor is worth comparing only if it paints the very same picture.
void checkFloorMatchesFrame(const PreparedFrame& frame) {
    drawBoard(0);
    const std::vector<Uint8> drawn = screenBytes();
    SDL_FillRect(game.screen, nullptr, 0);
    drawPreparedBlits(frame);
    drawPreparedTexts(frame);
    if (drawn != screenBytes()) {
        std::fprintf(stderr, "the prepared frame differs from drawBoard's\n");
        std::exit(1);
    }
}

// --- benchmarks ---------------------------------------------------------------

void BM_DrawBoard(benchmark::State& state) {
    layBusyBoard();
    for (auto _ : state) drawBoard(0);
}
BENCHMARK(BM_DrawBoard);

void BM_FloorOfTheFrame(benchmark::State& state) {
    layBusyBoard();
    const PreparedFrame frame = prepareFrame();
    checkFloorMatchesFrame(frame);
    for (auto _ : state) {
        drawPreparedBlits(frame);
        drawPreparedTexts(frame);
    }
}
BENCHMARK(BM_FloorOfTheFrame);

// The two parts of the floor apart: the sprites and the three numbers.
void BM_FloorBlitsOnly(benchmark::State& state) {
    layBusyBoard();
    const PreparedFrame frame = prepareFrame();
    for (auto _ : state) drawPreparedBlits(frame);
}
BENCHMARK(BM_FloorBlitsOnly);

void BM_FloorTextsOnly(benchmark::State& state) {
    layBusyBoard();
    const PreparedFrame frame = prepareFrame();
    for (auto _ : state) drawPreparedTexts(frame);
}
BENCHMARK(BM_FloorTextsOnly);

// The worst board for tracing: every cell is a cross, so both fills enter
// all 54 cells and test every neighbour.
void BM_RetraceAllCrosses(benchmark::State& state) {
    layAllCrosses();
    for (auto _ : state) {
        retrace();
        benchmark::DoNotOptimize(game.bulbLinked);
    }
}
BENCHMARK(BM_RetraceAllCrosses);

// The scan of a resolution on the same board, with every cell closed and all
// nine bulbs lighting, without the frames and waits around it. Each pass puts
// the closed board back first; the restore alone is measured beside it.
struct ClosedBoard {
    int32_t board[BOARD_COLUMNS][BOARD_ROWS];
    int32_t plugLinked[BOARD_COLUMNS][BOARD_ROWS];
    int32_t bulbLinked[BOARD_COLUMNS][BOARD_ROWS];
    int32_t lockedCells[BOARD_COLUMNS][BOARD_ROWS];
    int32_t bulbLit[BOARD_ROWS];
    int32_t plugEnabled[BOARD_ROWS];
};

ClosedBoard saveClosedBoard() {
    layAllCrosses();
    retrace();
    ClosedBoard saved;
    std::memcpy(saved.board, game.board, sizeof saved.board);
    std::memcpy(saved.plugLinked, game.plugLinked, sizeof saved.plugLinked);
    std::memcpy(saved.bulbLinked, game.bulbLinked, sizeof saved.bulbLinked);
    std::memcpy(saved.lockedCells, game.lockedCells, sizeof saved.lockedCells);
    std::memcpy(saved.bulbLit, game.bulbLit, sizeof saved.bulbLit);
    std::memcpy(saved.plugEnabled, game.plugEnabled, sizeof saved.plugEnabled);
    return saved;
}

void restoreClosedBoard(const ClosedBoard& saved) {
    std::memcpy(game.board, saved.board, sizeof saved.board);
    std::memcpy(game.plugLinked, saved.plugLinked, sizeof saved.plugLinked);
    std::memcpy(game.bulbLinked, saved.bulbLinked, sizeof saved.bulbLinked);
    std::memcpy(game.lockedCells, saved.lockedCells, sizeof saved.lockedCells);
    std::memcpy(game.bulbLit, saved.bulbLit, sizeof saved.bulbLit);
    std::memcpy(game.plugEnabled, saved.plugEnabled, sizeof saved.plugEnabled);
    game.bulbsToGo = 20;
}

void BM_ResolutionScanAllClosed(benchmark::State& state) {
    const ClosedBoard saved = saveClosedBoard();
    for (auto _ : state) {
        restoreClosedBoard(saved);
        benchmark::DoNotOptimize(removeClosedCircuits());
    }
}
BENCHMARK(BM_ResolutionScanAllClosed);

void BM_ResolutionScanRestoreOnly(benchmark::State& state) {
    const ClosedBoard saved = saveClosedBoard();
    for (auto _ : state) {
        restoreClosedBoard(saved);
        benchmark::DoNotOptimize(game.board);
    }
}
BENCHMARK(BM_ResolutionScanRestoreOnly);

// Kept out of line so that callgrind can count exactly these calls.
__attribute__((noinline)) void measuredDrawBoard() { drawBoard(0); }
__attribute__((noinline)) void measuredFloor(const PreparedFrame& frame) {
    drawPreparedBlits(frame);
    drawPreparedTexts(frame);
}
__attribute__((noinline)) void measuredRetrace() { retrace(); }

}  // namespace

int main(int argc, char** argv) {
    openScreen();
    layBusyBoard();
    if (argc == 3 && std::strcmp(argv[1], "--callgrind-frames") == 0) {
        const PreparedFrame frame = prepareFrame();
        checkFloorMatchesFrame(frame);  // also warms the font's glyph cache
        const int frames = std::atoi(argv[2]);
        for (int i = 0; i < frames; ++i) measuredDrawBoard();
        for (int i = 0; i < frames; ++i) measuredFloor(frame);
        layAllCrosses();
        for (int i = 0; i < frames; ++i) measuredRetrace();
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
