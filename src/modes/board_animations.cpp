#include "modes/board_animations.h"

#include "board/resolution.h"
#include "board/stage_setup.h"
#include "board/tracing.h"
#include "core/game_modes.h"
#include "core/game_state.h"
#include "gfx/board_renderer.h"
#include "input/input.h"
#include "platform/platform.h"
#include "sound/sound.h"

namespace {

constexpr Uint32 SHOW_CLOSED_MS = 100;
constexpr Uint32 SHOW_HOLES_MS = 100;
constexpr Uint32 FALL_STEP_MS = 50;

void showFrame() {
    drawBoard(0);
    platformFlip(game.screen);
}

}  // namespace

void resolveCircuits() {
    drawBoard(0);
    playCue(game.sndClosed);
    platformFlip(game.screen);
    delayMs(SHOW_CLOSED_MS);
    // The frame above raised the flag again; this resolution answers it.
    game.circuitPending = 0;

    const ClosedCircuitTally tally = removeClosedCircuits();
    showFrame();

    // The bonus shows on a frame of its own, before its energy arrives.
    const bool allLit = allBulbsLit();
    if (allLit) {
        awardAllBulbsBonus();
        showFrame();
    }
    const int32_t combo = scoreResolution(tally, allLit);

    delayMs(SHOW_HOLES_MS);
    settleBoard();
    raiseResolutionRecords(tally, combo);
}

void settleBoard() {
    bool moved = true;
    while (moved) {
        if (runningMode().refillsTopRow) refillTopRow();
        moved = dropTilesOneRow();
        showFrame();
        delayMs(FALL_STEP_MS);
    }
    retrace();
}
