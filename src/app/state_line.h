#pragma once
// The game state as one JSON line, the replay tool's report.

#include <SDL.h>

#include <string>

std::string stateLine(Uint32 nowMs);

// The same line with what a page's tests follow a live game by added at its
// end: the screen shown, the title menu's lit entry, whether the sound
// device plays, how often each button was seen down, and the open sides of
// each tile kind (up, right, down, left), the empty cell first.
std::string liveStateLine(Uint32 nowMs);
