#pragma once
// Classic (variant 1) and Gambit (variant 2): a cursor over a full board.

void playBoardGame(int variant);
void rotateBoardTile(int column, int row, int direction);
