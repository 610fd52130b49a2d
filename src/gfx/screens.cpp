#include "gfx/screens.h"

// Filled in with the play loops.
void showBanner(Mix_Chunk*, int) {}
void pauseGame() {}
void showHighScores() {}
