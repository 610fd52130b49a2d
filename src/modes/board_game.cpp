#include "modes/board_game.h"

#include "board/locks.h"
#include "board/stage_setup.h"
#include "board/tracing.h"
#include "core/game_modes.h"
#include "core/game_state.h"
#include "gfx/board_renderer.h"
#include "gfx/screens.h"
#include "input/input.h"
#include "modes/board_animations.h"
#include "modes/quarter_turn.h"
#include "modes/shared_records.h"
#include "modes/stage_end.h"
#include "platform/platform.h"
#include "sound/sound.h"

namespace {

constexpr Uint32 ENERGY_DRAIN_MS = 3500;
constexpr int ENERGY_PER_ROW = 3;

struct BoardGame {
    bool running;
    Uint32 actionTicks;
    Uint32 hazardTicks;
};

void startStage(BoardGame& g) {
    g.running = true;
    game.sweepRow = 0;
    game.sweepColumn = 0;
    game.sweptRow = -1;
    game.sweptColumn = -1;
    // An Arcade game may have left its falling tile's offsets behind.
    game.dropOffsetX = 0;
    game.dropOffsetY = 0;
    if (game.musicOn == 1) startMusic();
    const GameModeRules& mode = runningMode();
    if (mode.clearsStages) game.bulbsToGo = game.level + mode.bulbsOverLevel;
    Uint32 now = platformTicks();
    g.actionTicks = now;
    g.hazardTicks = now;
    game.energyTicks = platformTicks();
    setupStage(mode.emptyRowsAtStart, platformTicks() / 2);
    game.circuitPending = 0;
    game.energy = ENERGY_MAX;
    retrace();
}

// The cursor keys, quit and the music switch share one repeat gate with the
// title menu, and only the first of them that can act does. A key that cannot
// act (down on the bottom row) lets the next one have its turn.
void takeCursorKeys(BoardGame& g) {
    if (!ticksPassed(platformTicks(), game.lastInputTicks, INPUT_REPEAT_MS)) return;
    if (buttonHeld(BTN_DOWN) && game.cursorRow <= BOARD_ROWS - 2) {
        ++game.cursorRow;
    } else if (buttonHeld(BTN_UP) && game.cursorRow > 0) {
        --game.cursorRow;
    } else if (buttonHeld(BTN_QUIT)) {
        quitGame();
        g.running = false;
    } else if (buttonHeld(BTN_RIGHT) && game.cursorColumn <= BOARD_COLUMNS - 2) {
        ++game.cursorColumn;
    } else if (buttonHeld(BTN_LEFT) && game.cursorColumn > 0) {
        --game.cursorColumn;
    } else if (buttonHeld(BTN_MUSIC_OFF)) {
        setMusic(0);
    } else if (buttonHeld(BTN_MUSIC_ON)) {
        setMusic(1);  // restarts the tune even while it plays
    }
    game.lastInputTicks = platformTicks();
}

void takeActions(BoardGame& g) {
    if (!ticksPassed(platformTicks(), g.actionTicks, ACTION_GATE_MS)) return;
    if (game.lockedCells[game.cursorColumn][game.cursorRow] == 0) {
        // Both keys are honoured: held together they turn the tile and back.
        if (buttonHeld(BTN_ROTATE_CW)) rotateBoardTile(game.cursorColumn, game.cursorRow, 0);
        if (buttonHeld(BTN_ROTATE_CCW)) rotateBoardTile(game.cursorColumn, game.cursorRow, 1);
    }
    if (buttonHeld(BTN_PAUSE) && g.running) pauseGame();
    if (buttonHeld(BTN_SCORES) && g.running) showLatestHighScores();
    g.actionTicks = platformTicks();
}

void runLockHazard(BoardGame& g) {
    const LockHazardBand hazard = lockHazardAt(runningMode(), game.level);
    if (hazard.kind == LockHazardKind::None) return;
    if (!ticksPassed(platformTicks(), g.hazardTicks, hazard.periodMs)) return;
    switch (hazard.kind) {
        case LockHazardKind::Shuffle: shuffleLock(platformTicks() / 2); break;
        case LockHazardKind::SweepRows: advanceLockSweep(1, 0); break;
        case LockHazardKind::SweepRowsAndColumns: advanceLockSweep(1, 1); break;
        case LockHazardKind::None: break;
    }
    g.hazardTicks = platformTicks();
}

void drainEnergy() {
    if (!ticksPassed(platformTicks(), game.energyTicks, ENERGY_DRAIN_MS)) return;
    --game.energy;
    game.energyTicks = platformTicks();
}

// Rows lose their plug power from the top as the bar drains: row 8 - i keeps
// it while the bar holds at least 3 * i units.
void updateRowPower() {
    for (int i = 0; i < BOARD_ROWS; ++i) {
        int row = BOARD_ROWS - 1 - i;
        int powered = ENERGY_PER_ROW * i <= game.energy ? 1 : 0;
        if (game.rowPowered[row] != powered) {
            game.rowPowered[row] = powered;
            retrace();
        }
    }
}

}  // namespace

void playBoardGame() {
    const GameModeRules& mode = runningMode();
    BoardGame g = {true, 0, 0};
    startStage(g);
    while (g.running) {
        pollInput();
        applyVolumeKeys();
        takeCursorKeys(g);
        takeActions(g);
        runLockHazard(g);
        if (game.circuitPending > 0) resolveCircuits();
        if (mode.drainsEnergy) drainEnergy();
        drawBoard(0);
        updateRowPower();  // after the drawing: the screen shows it next pass
        platformFlip(game.screen);
        keepRisenRecords();

        if (game.energy == 0) {
            loseGame();
            g.running = false;
        } else if (mode.clearsStages && game.bulbsToGo == 0 && g.running) {
            // A quit taken in this very pass ends the game rather than
            // carrying the player into the next stage with no score.
            clearStage();
            startStage(g);
        }
    }
    // A circuit resolved in the pass that quit scores after the score was
    // wiped; those points must not carry over into the next game.
    game.score = 0;
}

void rotateBoardTile(int column, int row, int direction) {
    const TileType kind = game.board[column][row];
    animateQuarterTurn(CELL_PITCH * column, CELL_PITCH * row, kind, direction);
    game.board[column][row] = turnedKind(kind, direction);
    retrace();
}
