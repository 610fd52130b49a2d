// What a whole pass of each loop costs: a Classic pass, an Arcade pass and a
// title-menu pass, each run for ten virtual seconds on the virtual clock with
// the flips only recorded. Items are passes, so items_per_second is passes
// per second of real time.

#include <benchmark/benchmark.h>

#include <SDL.h>

#include "app/lifecycle.h"
#include "app/title_menu.h"
#include "board/tracing.h"
#include "core/game_state.h"
#include "gfx/embedded_images.h"
#include "modes/arcade_game.h"
#include "modes/board_game.h"
#include "platform/virtual_platform.h"

namespace {

constexpr Uint32 RUN_MS = 10000;

// The board benchmarks load only what a playing frame needs.
void loadEveryPicture() {
    if (game.imgTitle == nullptr) game.imgTitle = loadImageFromMemory(titleBmp, titleBmpSize);
    if (game.imgMenuCursor == nullptr)
        game.imgMenuCursor = loadImageFromMemory(menuCursorBmp, menuCursorBmpSize);
    if (game.imgBanners == nullptr)
        game.imgBanners = loadImageFromMemory(bannersBmp, bannersBmpSize);
    if (game.imgScoreBoard == nullptr)
        game.imgScoreBoard = loadImageFromMemory(scoreBoardBmp, scoreBoardBmpSize);
}

bool quietBoardLaid = false;

// Once the stage is dealt, vertical straights everywhere: no circuit closes,
// so every pass is a plain one and the energy only drains.
void layQuietBoard(Uint32) {
    if (quietBoardLaid || game.energy != ENERGY_MAX) return;
    for (auto& column : game.board)
        for (int32_t& kind : column) kind = 2;
    retrace();
    game.circuitPending = 0;
    quietBoardLaid = true;
}

template <typename Body>
void runPasses(benchmark::State& state, Body body) {
    loadEveryPicture();
    uint64_t passes = 0;
    for (auto _ : state) {
        useVirtualPlatform();
        game.level = 1;
        game.energy = 0;
        game.musicOn = 0;
        for (int32_t& held : game.buttons) held = 0;
        body();
        passes += virtualFrameCount();
    }
    state.SetItemsProcessed(int64_t(passes));
    setClockWatcher(nullptr);
}

void BM_ClassicPass(benchmark::State& state) {
    runPasses(state, [] {
        game.gameMode = MODE_CLASSIC;
        quietBoardLaid = false;
        setClockWatcher(layQuietBoard);
        scheduleKey(RUN_MS, SDLK_ESCAPE, true);
        scheduleKey(RUN_MS + 300, SDLK_ESCAPE, false);
        playBoardGame();
    });
}
BENCHMARK(BM_ClassicPass)->Unit(benchmark::kMillisecond);

void BM_ArcadePass(benchmark::State& state) {
    runPasses(state, [] {
        game.gameMode = MODE_ARCADE;
        scheduleKey(RUN_MS, SDLK_ESCAPE, true);
        scheduleKey(RUN_MS + 300, SDLK_ESCAPE, false);
        playArcadeGame();
    });
}
BENCHMARK(BM_ArcadePass)->Unit(benchmark::kMillisecond);

void BM_TitleMenuPass(benchmark::State& state) {
    runPasses(state, [] {
        scheduleKey(RUN_MS, SDLK_SPACE, true);
        scheduleKey(RUN_MS + 300, SDLK_SPACE, false);
        titleMenu();
    });
}
BENCHMARK(BM_TitleMenuPass)->Unit(benchmark::kMillisecond);

}  // namespace
