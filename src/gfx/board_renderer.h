#pragma once
// Composes the whole playing screen from the game state. Drawing a closed
// cell raises circuitPending: that is how the loops learn a circuit closed.

void drawBoard(int hideCursor);
