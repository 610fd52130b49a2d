#pragma once
// Arcade: single tiles fall from above and are steered while they fall.

#include <SDL.h>

#include "modes/falling_tile.h"

// One whole game, from the first stage until no column has room for a new
// tile or the player quits. Cleared stages are played on inside the call.
void playArcadeGame();

// --- the parts of one game, open for tests ---------------------------------

// What one game keeps between its passes; everything is reset at each stage start.
struct ArcadeRun {
    FallingTile tile;
    bool running = false;  // the game goes on while true
    Uint32 fallTicks = 0;    // last fall step
    Uint32 steerTicks = 0;   // last opening of the soft-drop, music and quit gate
    Uint32 actionTicks = 0;  // last opening of the turn, pause and score-board gate
};

// Deals a stage: the top six rows empty, the bottom three full, no tile falling.
void startArcadeStage(ArcadeRun& run);

// One pass of the loop: a new tile or its fall, the screen, the player's
// buttons, any closed circuit, and a cleared stage. Ends the game (running
// false) when no new tile fits or the player quits.
void playArcadePass(ArcadeRun& run);
