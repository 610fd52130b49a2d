// On a desktop (and a handheld) SDL 2 is the shared library the layer
// loaded; the layer itself is the SDL 1.2 library the game linked, and hands
// out its window (SDL12COMPAT_GetWindow), which the classic SDL 1.2 has no
// such function for. Both are looked up at run time, so that the game builds
// and runs against any SDL 1.2.
#include <dlfcn.h>

#include "platform/sdl2_reach.h"

void* findSdl2Function(const char* name) {
    // The handle stays open: the layer holds the library for the whole run.
    static void* library = dlopen("libSDL2-2.0.so.0", RTLD_LAZY | RTLD_NOLOAD);
    return library != nullptr ? dlsym(library, name) : nullptr;
}

Sdl2Window* sdl2Window() {
    using GetWindow = Sdl2Window* (*)();
    auto getWindow = reinterpret_cast<GetWindow>(dlsym(RTLD_DEFAULT, "SDL12COMPAT_GetWindow"));
    return getWindow != nullptr ? getWindow() : nullptr;
}
