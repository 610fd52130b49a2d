#pragma once
// Locks that move about the board during play.

void shuffleLock();
void advanceLockSweep(int sweepRows, int sweepColumns);
