#pragma once
// The modes played by a cursor over a full board (Classic and Gambit): one
// whole game of the running mode, from its first stage until the energy runs
// out or the player quits. Cleared stages are played on inside the call.
void playBoardGame();
void rotateBoardTile(int column, int row, int direction);
