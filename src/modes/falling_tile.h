#pragma once
// Arcade's single falling tile: where it is dealt, how it moves down, when it
// may step sideways and when it comes to rest and joins the board. It is not
// on the board while it falls; its pixel offsets live in the game state
// (dropOffsetX, dropOffsetY) and the rest lives here.

#include <cstdint>

#include "core/board_geometry.h"

struct FallingTile {
    bool fallingActive = false;  // false from a landing until the next spawn
    int32_t fallingColumn = 0;   // 0..5
    int32_t fallingRow = -1;     // -1 is the row just above the board
    TileType fallingKind = 0;    // dealt 1..10; a turn can make it 11
    bool fallingLocked = false;  // a locked tile cannot be turned
};

// Pixels per fall step and per push of the soft drop.
constexpr int FALL_STEP_PIXELS = 1;
constexpr int SOFT_DROP_PIXELS = 5;

// No tile is falling, and both offsets are back to 0.
void clearFallingTile(FallingTile& tile);

// Deals a new tile above the board. False when every column's top cell is
// taken: there is no room left and the game is over.
bool spawnFallingTile(FallingTile& tile);

// The tile comes to rest in row 8 or on top of another tile.
bool fallingTileLands(const FallingTile& tile);
// Writes the tile into the board where it stands and clears it.
void landFallingTile(FallingTile& tile);

// One pixel down, into the next row after the 25th.
void fallOnePixel(FallingTile& tile);

// The cell below the tile is free, so the player may push it down faster.
bool fallingTileCanDrop(const FallingTile& tile);
void softDropFallingTile(FallingTile& tile);

// The tile may step one column left (d = -1) or right (d = +1).
bool fallingTileCanSlide(const FallingTile& tile, int d);

// The tile's top-left corner relative to the board's top-left cell.
int fallingTileX(const FallingTile& tile);
int fallingTileY(const FallingTile& tile);
