#pragma once
// The shape of the playfield and of the wire tiles, shared by the rules and
// the renderer.

#include <cstdint>

constexpr int BOARD_COLUMNS = 6;
constexpr int BOARD_ROWS = 9;
constexpr int TILE_KIND_COUNT = 11;  // kinds 1..11; 0 is an empty cell
constexpr int ENERGY_MAX = 27;

using TileType = int32_t;

enum Side { SIDE_UP = 0, SIDE_RIGHT = 1, SIDE_DOWN = 2, SIDE_LEFT = 3, SIDE_COUNT = 4 };

// Where the board sits on the 320 x 240 screen: cell (c, r) has its top-left
// pixel at (BOARD_X + CELL_PITCH * c, BOARD_Y + CELL_PITCH * r).
constexpr int BOARD_X = 120;
constexpr int BOARD_Y = 8;
constexpr int CELL_PITCH = 25;
constexpr int TILE_SIZE = 24;
