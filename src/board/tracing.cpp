#include "board/tracing.h"

#include "board/tiles.h"
#include "core/game_state.h"

namespace {

using CellFlags = int32_t[BOARD_COLUMNS][BOARD_ROWS];

// One step of a flood fill over the wires. The cell is marked before its tile
// is looked at, and each neighbour is tested only when its turn comes, after
// the branches started by the earlier neighbours have returned: a cell that
// one of them reached meanwhile is not entered again. Both fills try the
// neighbours in the same order, down, up, right, left.
void floodWires(int column, int row, CellFlags& linked, CellFlags& visited) {
    linked[column][row] = 1;
    visited[column][row] = 1;
    const TileType kind = game.board[column][row];
    if (kind <= 0) return;
    if (row <= BOARD_ROWS - 2 && sideOpen(kind, SIDE_DOWN) &&
        sideOpen(game.board[column][row + 1], SIDE_UP) && visited[column][row + 1] == 0)
        floodWires(column, row + 1, linked, visited);
    if (row >= 1 && sideOpen(kind, SIDE_UP) && sideOpen(game.board[column][row - 1], SIDE_DOWN) &&
        visited[column][row - 1] == 0)
        floodWires(column, row - 1, linked, visited);
    if (column <= BOARD_COLUMNS - 2 && sideOpen(kind, SIDE_RIGHT) &&
        sideOpen(game.board[column + 1][row], SIDE_LEFT) && visited[column + 1][row] == 0)
        floodWires(column + 1, row, linked, visited);
    if (column >= 1 && sideOpen(kind, SIDE_LEFT) &&
        sideOpen(game.board[column - 1][row], SIDE_RIGHT) && visited[column - 1][row] == 0)
        floodWires(column - 1, row, linked, visited);
}

}  // namespace

void tracePlugPath(int column, int row) {
    floodWires(column, row, game.plugLinked, game.plugVisited);
}

void traceBulbPath(int column, int row) {
    floodWires(column, row, game.bulbLinked, game.bulbVisited);
}

// A plug feeds its row only while it has power from the energy bar and has
// not been switched off by lighting its bulb, and only into a tile that opens
// towards it.
void traceFromPlugs() {
    for (int row = 0; row < BOARD_ROWS; ++row) {
        if (game.board[0][row] > 0 && game.plugVisited[0][row] == 0 &&
            sideOpen(game.board[0][row], SIDE_LEFT) && game.rowPowered[row] == 1 &&
            game.plugEnabled[row] == 1)
            tracePlugPath(0, row);
    }
}

// A lit bulb asks for nothing more, so only the unlit ones start a fill.
void traceFromBulbs() {
    const int lastColumn = BOARD_COLUMNS - 1;
    for (int row = 0; row < BOARD_ROWS; ++row) {
        if (game.board[lastColumn][row] > 0 && game.bulbVisited[lastColumn][row] == 0 &&
            sideOpen(game.board[lastColumn][row], SIDE_RIGHT) && game.bulbLit[row] == 0)
            traceBulbPath(lastColumn, row);
    }
}

void retrace() {
    clearLinks();
    traceFromPlugs();
    traceFromBulbs();
}
