#pragma once
// The short animation of a tile turning a quarter, shared by the board's
// cursor tile and Arcade's falling tile.

#include "core/board_geometry.h"

// Plays the turn cue and shows kind turned 45 degrees in the direction
// (0 clockwise, 1 counter-clockwise) over the playing screen, centred on the
// tile whose top-left corner is at board-relative (x, y), for 150 ms.
void animateQuarterTurn(int x, int y, TileType kind, int direction);

// The kind after the quarter turn.
TileType turnedKind(TileType kind, int direction);
