#include "board/locks.h"

#include "core/game_state.h"
#include "core/random.h"

namespace {

// Locks never move into or out of the column before the bulbs.
constexpr int LOCKABLE_COLUMNS = BOARD_COLUMNS - 1;
constexpr int NO_BAND = -1;

// Inverting only tiles keeps locks off empty cells. Whatever lies in the
// band when it is lifted is inverted back, even if tiles fell in meanwhile.
void invertLock(int column, int row) {
    if (game.board[column][row] > 0)
        game.lockedCells[column][row] = game.lockedCells[column][row] == 0 ? 1 : 0;
}

void invertRow(int row) {
    for (int column = 0; column < BOARD_COLUMNS; ++column) invertLock(column, row);
}

void invertColumn(int column) {
    for (int row = 0; row < BOARD_ROWS; ++row) invertLock(column, row);
}

}  // namespace

// A random source and a random destination: the lock moves only when the
// one is locked and the other free, so most calls change nothing.
void shuffleLock(unsigned seed) {
    seedRandom(seed);
    const int toColumn = nextRandom() % LOCKABLE_COLUMNS;
    const int toRow = nextRandom() % BOARD_ROWS;
    const int fromColumn = nextRandom() % LOCKABLE_COLUMNS;
    const int fromRow = nextRandom() % BOARD_ROWS;
    if (game.lockedCells[toColumn][toRow] == 0 && game.lockedCells[fromColumn][fromRow] == 1) {
        game.lockedCells[toColumn][toRow] = 1;
        game.lockedCells[fromColumn][fromRow] = 0;
    }
}

// The band of inverted locks walks down the rows (and across the columns):
// each call lifts the band laid last time, then lays the next one.
void advanceLockSweep(int sweepRows, int sweepColumns) {
    if (game.sweptRow != NO_BAND) invertRow(game.sweptRow);
    if (game.sweptColumn != NO_BAND) invertColumn(game.sweptColumn);
    if (sweepRows == 1) {
        invertRow(game.sweepRow);
        game.sweptRow = game.sweepRow;
        game.sweepRow = game.sweepRow < BOARD_ROWS - 1 ? game.sweepRow + 1 : 0;
    }
    if (sweepColumns == 1) {
        invertColumn(game.sweepColumn);
        game.sweptColumn = game.sweepColumn;
        game.sweepColumn = game.sweepColumn < BOARD_COLUMNS - 1 ? game.sweepColumn + 1 : 0;
    }
}
