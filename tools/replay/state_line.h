#pragma once
// The game state as one JSON line, the replay tool's report.

#include <SDL.h>

#include <string>

std::string stateLine(Uint32 nowMs);
