#pragma once
// Script key names: SDL key symbols without their SDLK_ prefix, in upper case.

#include <SDL.h>

#include <string>

// The whole name must match: a name with anything after it, a NUL byte
// included, is no key's name.
bool keyFromName(const std::string& name, SDLKey* key);
