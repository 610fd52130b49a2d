#pragma once
// Locks that move about the board during play.

// Moves a lock from a random cell to another, drawn from the seed.
void shuffleLock(unsigned seed);
void advanceLockSweep(int sweepRows, int sweepColumns);
