#pragma once
// How a stage ends, in every mode: the player quits, the game is lost, or
// the stage is cleared and the next one begins. The running mode's row says
// where the level stops growing, whether the best-level record follows it,
// and whether the tune plays on under the game-over cue.

#include <SDL.h>

// The pause before a stage's end shows, after the last move.
constexpr Uint32 END_PAUSE_MS = 500;

// The player left: no score is kept, and the sound stops.
void quitGame();

// The game is over: no score is kept, and the game-over banner shows with its cue.
void loseGame();

// The stage is won: the level rises (and with it the best-level record,
// where the mode keeps one), and the stage-clear banner shows with its cue.
// The caller starts the next stage.
void clearStage();
