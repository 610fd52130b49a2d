#pragma once
// The tile catalogue: which sides each kind's wire leaves by, and what a kind
// becomes when turned a quarter either way.

#include "core/board_geometry.h"

void initTileSides();
void clearLinks();
bool sideOpen(TileType kind, int side);
TileType rotateKindCW(TileType kind);
TileType rotateKindCCW(TileType kind);
