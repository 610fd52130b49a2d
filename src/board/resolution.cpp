#include "board/resolution.h"

#include "board/tiles.h"
#include "core/game_modes.h"
#include "core/game_state.h"
#include "persist/high_scores.h"

namespace {

// Above this level a plug rests after lighting its bulb, as it does at every
// level in a mode whose plugs always rest.
constexpr int LAST_LEVEL_WITH_TIRELESS_PLUGS = 25;
constexpr int ALL_BULBS_BONUS = 30;
constexpr int ALL_BULBS_EXTRA_BULBS = 3;
constexpr int ALL_BULBS_ENERGY = 3;

bool isClosed(int column, int row) {
    return game.plugLinked[column][row] == 1 && game.bulbLinked[column][row] == 1 &&
           game.board[column][row] != 0;
}

bool plugsRestAfterLighting() {
    return game.level > LAST_LEVEL_WITH_TIRELESS_PLUGS || runningMode().plugsAlwaysRest;
}

// Every resolution passes over all nine bulbs: a bulb lights only when a
// closed circuit runs into it now; any other bulb goes out and its plug is
// switched on again, so lit bulbs last exactly until the next circuit.
void lightOrPutOutBulb(int row, ClosedCircuitTally& tally) {
    const int lastColumn = BOARD_COLUMNS - 1;
    if (isClosed(lastColumn, row) && sideOpen(game.board[lastColumn][row], SIDE_RIGHT) &&
        game.bulbLit[row] == 0) {
        game.bulbLit[row] = 1;
        ++tally.newlyLit;
        if (game.bulbsToGo > 0) --game.bulbsToGo;
        game.plugEnabled[row] = plugsRestAfterLighting() ? 0 : 1;
    } else {
        game.bulbLit[row] = 0;
        game.plugEnabled[row] = 1;
    }
}

// A locked tile goes like any other and takes its lock with it.
void removeIfClosed(int column, int row, ClosedCircuitTally& tally) {
    if (!isClosed(column, row)) return;
    game.plugLinked[column][row] = 0;
    game.bulbLinked[column][row] = 0;
    game.board[column][row] = 0;
    game.lockedCells[column][row] = 0;
    ++tally.cleared;
}

int countLitBulbs() {
    int lit = 0;
    for (int row = 0; row < BOARD_ROWS; ++row) lit += game.bulbLit[row] == 1 ? 1 : 0;
    return lit;
}

}  // namespace

ClosedCircuitTally removeClosedCircuits() {
    ClosedCircuitTally tally;
    for (int column = 0; column < BOARD_COLUMNS; ++column) {
        for (int row = 0; row < BOARD_ROWS; ++row) {
            // The bulb looks at its edge cell before that cell is emptied.
            if (column == BOARD_COLUMNS - 1) lightOrPutOutBulb(row, tally);
            removeIfClosed(column, row, tally);
        }
    }
    return tally;
}

bool allBulbsLit() { return countLitBulbs() == BOARD_ROWS; }

// The plugs are switched back on with the bulbs: above level 25 and in
// Gambit the lit bulbs had just switched every plug off, and with all nine
// out of play no circuit could ever close again in the stage.
void awardAllBulbsBonus() {
    for (int row = 0; row < BOARD_ROWS; ++row) {
        game.bulbLit[row] = 0;
        game.plugEnabled[row] = 1;
    }
    game.score += ALL_BULBS_BONUS;
    game.bulbsToGo -= ALL_BULBS_EXTRA_BULBS;
    if (game.bulbsToGo < 0) game.bulbsToGo = 0;
}

int32_t scoreResolution(const ClosedCircuitTally& tally, bool allLit) {
    const int lit = countLitBulbs();
    if (allLit) {
        game.energy += ALL_BULBS_ENERGY;
    } else if (lit >= 6) {
        game.energy += 2;
    } else if (lit >= 3) {
        game.energy += 1;
    }
    if (game.energy > ENERGY_MAX) game.energy = ENERGY_MAX;

    int32_t combo = tally.cleared * tally.newlyLit;
    if (tally.newlyLit == BOARD_ROWS) combo *= 2;
    game.score += combo;
    return combo;
}

void raiseResolutionRecords(const ClosedCircuitTally& tally, int32_t combo) {
    raiseRecord(REC_MOST_BULBS, tally.newlyLit);
    raiseRecord(REC_LONGEST_LINK, tally.cleared);
    raiseRecord(REC_BEST_SCORE, game.score);
    raiseRecord(REC_BEST_COMBO, combo);
}
