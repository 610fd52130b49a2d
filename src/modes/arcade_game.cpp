#include "modes/arcade_game.h"

#include "board/stage_setup.h"
#include "board/tracing.h"
#include "core/game_modes.h"
#include "core/game_state.h"
#include "gfx/board_renderer.h"
#include "gfx/screens.h"
#include "input/input.h"
#include "modes/board_animations.h"
#include "modes/falling_tile_animation.h"
#include "modes/shared_records.h"
#include "modes/stage_end.h"
#include "platform/platform.h"
#include "sound/sound.h"

namespace {

// The fall, the soft drop and the music and quit keys are paced every 21 ms
// or more; turns, pause and the score board every 121 ms or more.
constexpr Uint32 FALL_STEP_MS = 20;
constexpr Uint32 STEER_GATE_MS = 20;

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

// Each music key acts only when it would change something, so holding one
// never restarts the tune.
void takeSteerKeys(ArcadeRun& run) {
    if (!ticksPassed(platformTicks(), run.steerTicks, STEER_GATE_MS)) return;
    FallingTile& tile = run.tile;
    if (tile.fallingActive && buttonHeld(BTN_DOWN) && fallingTileCanDrop(tile))
        softDropFallingTile(tile);
    if (buttonHeld(BTN_MUSIC_OFF) && game.musicOn == 1) setMusic(0);
    if (buttonHeld(BTN_MUSIC_ON) && game.musicOn == 0) setMusic(1);
    if (buttonHeld(BTN_QUIT)) {
        quitGame();
        run.running = false;
    }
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

}  // namespace

// Energy, circuitPending and the lock sweep are left as they are: Arcade has
// no drain and no locks on the move.
void startArcadeStage(ArcadeRun& run) {
    if (game.musicOn == 1) startMusic();
    const GameModeRules& mode = runningMode();
    game.bulbsToGo = game.level + mode.bulbsOverLevel;
    const Uint32 now = platformTicks();
    run.fallTicks = now;
    run.steerTicks = now;
    run.actionTicks = now;
    clearFallingTile(run.tile);
    run.running = true;
    setupStage(mode.emptyRowsAtStart, platformTicks() / 2);
    retrace();
}

void playArcadePass(ArcadeRun& run) {
    FallingTile& tile = run.tile;
    if (!tile.fallingActive && !spawnFallingTile(tile)) {
        loseGame();  // the board is left exactly as the last tile left it
        run.running = false;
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
