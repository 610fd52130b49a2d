#include "gfx/screens.h"

#include "core/game_state.h"
#include "gfx/blit.h"
#include "gfx/board_renderer.h"
#include "input/input.h"
#include "platform/platform.h"
#include "sound/sound.h"

namespace {

constexpr Uint32 BANNER_HOLD_MS = 3000;
constexpr Uint32 MODAL_POLL_MS = 120;

// The score board's numbers sit beside their labels, one row every 24 pixels.
constexpr int RECORD_VALUE_X = 163;
constexpr int RECORD_VALUE_Y = 98;
constexpr int RECORD_ROW_PITCH = 24;

void drawBanner(int bannerX) {
    int height = game.imgBanners != nullptr ? game.imgBanners->h : BANNERS_HEIGHT;
    blitRegion(game.imgBanners, bannerX, 0, game.screen, BANNER_SCREEN_X, BANNER_SCREEN_Y,
               BANNER_WIDTH, height);
}

bool anyHeld(const Button* closers, int count) {
    for (int i = 0; i < count; ++i)
        if (buttonHeld(closers[i])) return true;
    return false;
}

// Waits, polling the buttons every 120 ms, until one of the closers is held.
// The energy drain does not count the time spent here: its timer resumes
// exactly where it stood.
void holdUntilClosed(const Button* closers, int count) {
    Uint32 entryTicks = platformTicks();
    Uint32 drainElapsed = entryTicks - game.energyTicks;
    Uint32 lastPoll = entryTicks;
    for (;;) {
        if (!ticksPassed(platformTicks(), lastPoll, MODAL_POLL_MS)) {
            platformIdleUntil(lastPoll + MODAL_POLL_MS + 1);  // nothing to do until then
            continue;
        }
        pollInput();
        if (anyHeld(closers, count)) break;
        lastPoll = platformTicks();
    }
    game.energyTicks = platformTicks() - drainElapsed;
}

}  // namespace

void showBanner(Mix_Chunk* cue, int bannerX) {
    playCue(cue);
    drawBanner(bannerX);  // over the last frame the game drew
    game.shownScreen = SCREEN_BANNER;
    platformFlip(game.screen);
    waitOrSkip(BANNER_HOLD_MS);
}

void pauseGame() {
    drawBoard(0);
    drawBanner(BANNER_PAUSED);
    game.shownScreen = SCREEN_PAUSE;
    platformFlip(game.screen);
    const Button closers[] = {BTN_PAUSE};
    holdUntilClosed(closers, 1);
}

void showHighScores() {
    drawBoard(0);
    blitRegion(game.imgScoreBoard, 0, 0, game.screen, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    for (int record = 0; record < RECORD_COUNT; ++record)
        drawNumber(game.screen, RECORD_VALUE_X, RECORD_VALUE_Y + RECORD_ROW_PITCH * record,
                   game.highScores[game.gameMode][record], game.textColor, game.fontLarge);
    game.shownScreen = SCREEN_SCORE_BOARD;
    platformFlip(game.screen);
    const Button closers[] = {BTN_SCORES, BTN_ROTATE_CW};
    holdUntilClosed(closers, 2);
}
