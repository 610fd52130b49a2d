#include "modes/board_game.h"

// The Classic and Gambit loop is not built yet: the start entry returns to
// the title menu.
void playBoardGame(int) {}
void rotateBoardTile(int, int, int) {}
