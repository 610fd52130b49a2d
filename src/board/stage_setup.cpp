#include "board/stage_setup.h"

#include "board/tiles.h"
#include "core/game_modes.h"
#include "core/game_state.h"
#include "core/random.h"

namespace {

// Locks only ever go into the five columns before the bulbs.
constexpr int LOCKABLE_COLUMNS = BOARD_COLUMNS - 1;
constexpr int MOST_LOCKS = 10;
// From this level on, some bulbs start the stage already lit.
constexpr int LAST_LEVEL_WITHOUT_LIT_BULBS = 15;

TileType randomKind() { return nextRandom() % TILE_KIND_COUNT + 1; }

void lockRandomCells(int count) {
    int placed = 0;
    while (placed < count) {
        const int column = nextRandom() % LOCKABLE_COLUMNS;
        const int row = nextRandom() % BOARD_ROWS;
        if (game.lockedCells[column][row] == 0) {
            game.lockedCells[column][row] = 1;
            ++placed;
        }
    }
}

// Late stages start with every other bulb lit, alternating by level, so the
// rows that must close first change from stage to stage.
void lightStartingBulbs() {
    if (game.level <= LAST_LEVEL_WITHOUT_LIT_BULBS) return;
    const int firstRow = game.level % 2 == 0 ? 0 : 1;
    for (int row = firstRow; row < BOARD_ROWS; row += 2) game.bulbLit[row] = 1;
}

}  // namespace

// Locks arrive from level 6, two more per level, up to ten, in the modes
// that deal them (Arcade's falling tiles are never locked).
int lockTarget() {
    if (!runningMode().dealsLocks) return 0;
    if (game.level <= 4) return 0;
    if (game.level <= 10) return 2 * game.level - 10;
    return MOST_LOCKS;
}

void setupStage(int emptyRows, unsigned seed) {
    const int locks = lockTarget();
    clearLinks();
    for (int row = 0; row < BOARD_ROWS; ++row) {
        game.rowPowered[row] = 1;
        game.bulbLit[row] = 0;
        game.plugEnabled[row] = 1;
    }
    for (int column = 0; column < BOARD_COLUMNS; ++column) {
        for (int row = 0; row < emptyRows; ++row) {
            game.board[column][row] = 0;
            game.lockedCells[column][row] = 0;
        }
    }
    seedRandom(seed);
    for (int column = 0; column < BOARD_COLUMNS; ++column) {
        for (int row = emptyRows; row < BOARD_ROWS; ++row) {
            game.board[column][row] = randomKind();
            game.lockedCells[column][row] = 0;
        }
    }
    lockRandomCells(locks);
    lightStartingBulbs();
}

// A refilled cell was emptied by a removal, which took its lock away, so the
// new tile is never locked.
void refillTopRow() {
    for (int column = 0; column < BOARD_COLUMNS; ++column) {
        if (game.board[column][0] == 0) game.board[column][0] = randomKind();
    }
}

// Bottom to top, each tile over a hole steps down one row, so everything
// above the lowest hole of a column falls exactly one row per pass.
bool dropTilesOneRow() {
    bool moved = false;
    for (int column = 0; column < BOARD_COLUMNS; ++column) {
        for (int row = BOARD_ROWS - 1; row >= 1; --row) {
            if (game.board[column][row] == 0 && game.board[column][row - 1] > 0) {
                game.board[column][row] = game.board[column][row - 1];
                game.board[column][row - 1] = 0;
                game.lockedCells[column][row] = game.lockedCells[column][row - 1];
                game.lockedCells[column][row - 1] = 0;
                moved = true;
            }
        }
    }
    return moved;
}
