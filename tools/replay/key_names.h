#pragma once
// Script key names: SDL key symbols without their SDLK_ prefix, in upper case.

#include <SDL.h>

bool keyFromName(const char* name, SDLKey* key);
