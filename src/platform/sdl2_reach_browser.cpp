// In a web page SDL 2 is linked into the program, under the names of its
// dynamic API, and the layer's table of its functions has those the game
// asks for (tools/web/stack/linked_sdl2.c).
#include "platform/sdl2_reach.h"

extern "C" void* SDL12COMPAT_LinkedSDL2Function(const char* name);

void* findSdl2Function(const char* name) { return SDL12COMPAT_LinkedSDL2Function(name); }

Sdl2Window* sdl2Window() { return nullptr; }
