#include "modes/arcade_game.h"

// The Arcade loop is not built yet: the start entry returns to the title menu.
void playArcadeGame() {}
