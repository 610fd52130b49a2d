#pragma once
// Which moving-lock hazard a Classic or Gambit stage runs, and how often.

#include <SDL.h>

enum class LockHazardKind { None, Shuffle, SweepRows, SweepRowsAndColumns };

struct LockHazard {
    LockHazardKind kind;
    Uint32 intervalMs;  // a step is made once more than this has passed
};

LockHazard lockHazardFor(int gameMode, int level);
