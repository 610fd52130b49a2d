#pragma once
// The pictures of the falling tile: the tile itself over the board, its
// sideways slide and its quarter turn. x and y are board-relative pixels: the
// tile's top-left corner sits at (BOARD_X + x, BOARD_Y + y) on the screen.

#include "core/board_geometry.h"
#include "modes/falling_tile.h"

// Draws without flipping; locked is 0 or 1. Above the board the picture is
// cut off at the top of the screen.
void drawFallingTile(int x, int y, TileType kind, int locked);

// Five frames of five pixels, 50 ms each, then the tile stands one column
// over (d = -1 left, +1 right). Nothing falls and no input is read meanwhile.
void slideFallingTile(FallingTile& tile, int d);

// Shows the tile turned halfway for 150 ms and returns its kind a quarter
// turn on; direction 0 is clockwise, 1 counter-clockwise. The board is not
// touched.
TileType rotateFallingTile(int x, int y, int direction, TileType kind);
