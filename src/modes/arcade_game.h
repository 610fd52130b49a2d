#pragma once
// Arcade: single tiles fall from above and are steered while they fall.

void playArcadeGame();
