#pragma once
// The board's changes shown frame by frame as the rules make them: a
// resolution's closed circuits, holes and bonus, then the tiles falling into
// the holes one row per frame. Each call draws, plays its cue, flips and
// waits itself; the loop that called it stands still and reads no input.

// Resolves the closed circuits the last frame showed.
void resolveCircuits();

// Lets the tiles fall (and, but in Arcade, new ones drop in at the top) one
// row every 50 ms until the board is still, then traces it again. The links
// drawn meanwhile are those from before the removal.
void settleBoard();
