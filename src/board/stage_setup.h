#pragma once
// Dealing a stage, and the falling and refilling of tiles after a removal.

int lockTarget();
void setupStage(int emptyRows);
void refillTopRow();
void settleBoard();
