#include "modes/arcade_game.h"

#include "board/stage_setup.h"
#include "board/tracing.h"
#include "core/game_state.h"
#include "gfx/board_renderer.h"
#include "gfx/screens.h"
#include "gfx/sprites.h"
#include "input/input.h"
#include "modes/board_animations.h"
#include "modes/falling_tile_animation.h"
#include "modes/shared_records.h"
#include "platform/platform.h"
#include "sound/sound.h"

namespace {

// The top six rows start empty: that is where the tiles come down.
constexpr int EMPTY_ROWS_AT_START = 6;
constexpr int HIGHEST_ARCADE_LEVEL = 30;
constexpr int BULBS_PER_STAGE_OVER_LEVEL = 9;
// The fall, the soft drop and the music and quit keys are paced every 21 ms
// or more; turns, pause and the score board every 121 ms or more.
constexpr Uint32 FALL_STEP_MS = 20;
constexpr Uint32 STEER_GATE_MS = 20;
constexpr Uint32 ACTION_GATE_MS = 120;
constexpr Uint32 END_PAUSE_MS = 500;

// The fall does not speed up with the level; only the player's soft drop does.
void landOrFall(ArcadeRun& run) {
    FallingTile& tile = run.tile;
    if (fallingTileLands(tile)) {
        landFallingTile(tile);
        return;
    }
    if (!ticksPassed(platformTicks(), run.fallTicks, FALL_STEP_MS)) return;
    fallOnePixel(tile);
    run.fallTicks = platformTicks();
}

// No timer paces the slides: each one takes a quarter of a second of
// animation. Left is tried first, so with both held the tile goes there and
// back.
void slideIfHeld(FallingTile& tile, Button button, int d) {
    if (tile.fallingActive && buttonHeld(button) && fallingTileCanSlide(tile, d))
        slideFallingTile(tile, d);
}

void quitGame(ArcadeRun& run) {
    game.score = 0;
    delayMs(END_PAUSE_MS);
    stopAllSound();
    run.running = false;
}

// Each music key acts only when it would change something, so holding one
// never restarts the tune.
void takeSteerKeys(ArcadeRun& run) {
    if (!ticksPassed(platformTicks(), run.steerTicks, STEER_GATE_MS)) return;
    FallingTile& tile = run.tile;
    if (tile.fallingActive && buttonHeld(BTN_DOWN) && fallingTileCanDrop(tile))
        softDropFallingTile(tile);
    if (buttonHeld(BTN_MUSIC_OFF) && game.musicOn == 1) setMusic(0);
    if (buttonHeld(BTN_MUSIC_ON) && game.musicOn == 0) setMusic(1);
    if (buttonHeld(BTN_QUIT)) quitGame(run);
    run.steerTicks = platformTicks();
}

// A locked tile refuses both turns, but the pause and the score board still
// open; neither opens once the player has quit in this pass.
void takeActions(ArcadeRun& run) {
    if (!ticksPassed(platformTicks(), run.actionTicks, ACTION_GATE_MS)) return;
    FallingTile& tile = run.tile;
    if (tile.fallingActive && !tile.fallingLocked) {
        if (buttonHeld(BTN_ROTATE_CW))
            tile.fallingKind = rotateFallingTile(fallingTileX(tile), fallingTileY(tile), 0,
                                                 tile.fallingKind);
        if (buttonHeld(BTN_ROTATE_CCW))
            tile.fallingKind = rotateFallingTile(fallingTileX(tile), fallingTileY(tile), 1,
                                                 tile.fallingKind);
    }
    if (buttonHeld(BTN_PAUSE) && run.running) pauseGame();
    if (buttonHeld(BTN_SCORES) && run.running) showLatestHighScores();
    run.actionTicks = platformTicks();
}

// The tune plays on under the lose cue and stops only when the banner goes.
void gameOver(ArcadeRun& run) {
    game.score = 0;
    delayMs(END_PAUSE_MS);
    showBanner(game.sndLose, BANNER_GAME_OVER);
    stopAllSound();
    run.running = false;
}

// Past level 30 the stages stop growing: each asks for 39 bulbs. The
// best-level record belongs to Classic and is left alone here.
void clearStage() {
    if (game.level <= HIGHEST_ARCADE_LEVEL - 1) ++game.level;
    delayMs(END_PAUSE_MS);
    stopAllSound();
    showBanner(game.sndWin, BANNER_STAGE_CLEAR);
}

}  // namespace

// Energy, circuitPending and the lock sweep are left as they are: Arcade has
// no drain and no locks on the move.
void startArcadeStage(ArcadeRun& run) {
    if (game.musicOn == 1) startMusic();
    game.bulbsToGo = game.level + BULBS_PER_STAGE_OVER_LEVEL;
    const Uint32 now = platformTicks();
    run.fallTicks = now;
    run.steerTicks = now;
    run.actionTicks = now;
    clearFallingTile(run.tile);
    run.running = true;
    setupStage(EMPTY_ROWS_AT_START, platformTicks() / 2);
    retrace();
}

void playArcadePass(ArcadeRun& run) {
    FallingTile& tile = run.tile;
    if (!tile.fallingActive && !spawnFallingTile(tile)) {
        gameOver(run);  // the board is left exactly as the last tile left it
        return;
    }
    landOrFall(run);  // a tile that lands is gone for the rest of the pass
    drawBoard(0);     // never the falling tile: it is drawn last, over everything
    pollInput();
    applyVolumeKeys();
    slideIfHeld(tile, BTN_LEFT, -1);
    slideIfHeld(tile, BTN_RIGHT, +1);
    takeSteerKeys(run);
    takeActions(run);
    if (game.circuitPending > 0) resolveCircuits();
    if (tile.fallingActive)
        drawFallingTile(fallingTileX(tile), fallingTileY(tile), tile.fallingKind,
                        tile.fallingLocked ? 1 : 0);
    platformFlip(game.screen);
    keepRisenRecords();
    // A quit in the pass that lights the stage's last bulb ends the game: the
    // player asked to stop, and carrying them into a new stage with their
    // score already wiped would only make them quit again.
    if (game.bulbsToGo == 0 && run.running) {
        clearStage();
        startArcadeStage(run);  // a tile still falling is dropped, not placed
    }
}

void playArcadeGame() {
    ArcadeRun run;
    startArcadeStage(run);
    while (run.running) playArcadePass(run);
    // A circuit resolved in the pass that quit scores after the score was
    // wiped; those points must not carry over into the next game.
    game.score = 0;
}
