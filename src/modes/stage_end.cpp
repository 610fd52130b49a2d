#include "modes/stage_end.h"

#include "core/game_modes.h"
#include "core/game_state.h"
#include "gfx/screens.h"
#include "gfx/sprites.h"
#include "input/input.h"
#include "persist/high_scores.h"
#include "sound/sound.h"

void quitGame() {
    game.score = 0;
    delayMs(END_PAUSE_MS);
    stopAllSound();
}

void loseGame() {
    game.score = 0;
    delayMs(END_PAUSE_MS);
    if (!runningMode().musicPlaysUnderGameOver) stopAllSound();
    showBanner(game.sndLose, BANNER_GAME_OVER);
    stopAllSound();
}

void clearStage() {
    const GameModeRules& mode = runningMode();
    if (game.level <= mode.highestLevel - 1) {
        ++game.level;
        if (mode.raisesBestLevel) raiseRecord(REC_BEST_LEVEL, game.level);
    }
    delayMs(END_PAUSE_MS);
    stopAllSound();
    showBanner(game.sndWin, BANNER_STAGE_CLEAR);
}
