#include "modes/falling_tile.h"

#include <cstdlib>

#include "board/tracing.h"
#include "core/game_state.h"
#include "core/random.h"
#include "platform/platform.h"

namespace {

// Falling tiles are dealt from the first ten kinds; only a turn makes 11.
constexpr int DEALT_KINDS = 10;
// A lock rides on 24 of every 100 tiles.
constexpr int LOCK_DRAW_RANGE = 100;
constexpr int LOCK_DRAW_ABOVE = 75;

// The row above the board is open air and the floor below row 8 is solid;
// neither is a real cell, so neither is read.
bool cellFree(int column, int row) {
    if (row < 0) return true;
    if (row >= BOARD_ROWS) return false;
    return game.board[column][row] == 0;
}

// The leftmost column with room at the top, or -1 when the board is full to the top.
int leftmostFreeColumn() {
    for (int column = 0; column < BOARD_COLUMNS; ++column)
        if (game.board[column][0] == 0) return column;
    return -1;
}

}  // namespace

void clearFallingTile(FallingTile& tile) {
    tile = FallingTile{};
    game.dropOffsetX = 0;
    game.dropOffsetY = 0;
}

// Reseeded for every tile from the clock, so the player's timing decides what
// comes next. The draws come in a fixed order: column, kind, lock.
bool spawnFallingTile(FallingTile& tile) {
    seedRandom(platformTicks() / 2);
    int column = nextRandom() % BOARD_COLUMNS;
    if (game.board[column][0] != 0) column = leftmostFreeColumn();
    if (column < 0) return false;
    tile.fallingKind = nextRandom() % DEALT_KINDS + 1;
    tile.fallingLocked = nextRandom() % LOCK_DRAW_RANGE > LOCK_DRAW_ABOVE;
    tile.fallingActive = true;
    tile.fallingColumn = column;
    return true;
}

bool fallingTileLands(const FallingTile& tile) {
    return !cellFree(tile.fallingColumn, tile.fallingRow + 1);
}

// The tile snaps to the top of its row, whatever part of it a soft drop had
// already pushed into the row; its lock stays behind, so once on the board it
// is an ordinary tile.
void landFallingTile(FallingTile& tile) {
    game.board[tile.fallingColumn][tile.fallingRow] = tile.fallingKind;
    retrace();
    clearFallingTile(tile);
}

void fallOnePixel(FallingTile& tile) {
    game.dropOffsetY += FALL_STEP_PIXELS;
    if (game.dropOffsetY >= CELL_PITCH) {
        ++tile.fallingRow;
        game.dropOffsetY = 0;
    }
}

bool fallingTileCanDrop(const FallingTile& tile) {
    return cellFree(tile.fallingColumn, tile.fallingRow + 1);
}

// A push that would cross into the next row puts the tile into that row as
// far as it still had to go in the old one: from 20 it goes to 5, from 24 to 1.
void softDropFallingTile(FallingTile& tile) {
    if (game.dropOffsetY + SOFT_DROP_PIXELS >= CELL_PITCH) {
        game.dropOffsetY = CELL_PITCH - game.dropOffsetY;
        ++tile.fallingRow;
    } else {
        game.dropOffsetY += SOFT_DROP_PIXELS;
    }
}

// A tile sitting exactly at the top of its row cannot step aside; once it
// has dropped a pixel it overlaps the row below too, so the neighbouring
// column must be free in both rows.
bool fallingTileCanSlide(const FallingTile& tile, int d) {
    const int column = tile.fallingColumn + d;
    if (column < 0 || column >= BOARD_COLUMNS) return false;
    return game.dropOffsetY > 0 && cellFree(column, tile.fallingRow) &&
           cellFree(column, tile.fallingRow + 1);
}

int fallingTileX(const FallingTile& tile) {
    return CELL_PITCH * tile.fallingColumn + game.dropOffsetX;
}

int fallingTileY(const FallingTile& tile) { return CELL_PITCH * tile.fallingRow + game.dropOffsetY; }
