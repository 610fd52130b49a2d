#pragma once
// Dealing a stage, and the falling and refilling of tiles after a removal.

// How many tiles of a new stage are dealt locked.
int lockTarget();

// Deals a stage from the seed: the top emptyRows rows empty, every other
// cell a random tile, the stage's locks placed and, late on, some bulbs lit.
void setupStage(int emptyRows, unsigned seed);

// New tiles into the empty cells of the top row.
void refillTopRow();

// Every tile over a hole steps down one row; false when nothing moved.
bool dropTilesOneRow();
