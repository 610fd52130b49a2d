#include "platform/window_resize.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>

namespace {

// The few SDL 2 calls needed, looked up at run time so that the game builds
// and runs against any SDL 1.2.
using GetWindow = void* (*)();
using SetWindowResizable = void (*)(void* window, int resizable);
using SetWindowMinimumSize = void (*)(void* window, int width, int height);
using GetRenderer = void* (*)(void* window);
using RenderSetIntegerScale = int (*)(void* renderer, int enable);

template <class Function>
Function lookUp(void* library, const char* name) {
    return reinterpret_cast<Function>(dlsym(library, name));
}

}  // namespace
#endif

void letWindowResize(int pictureWidth, int pictureHeight) {
#ifdef __EMSCRIPTEN__
    // A web page's canvas is sized by the page.
    (void)pictureWidth;
    (void)pictureHeight;
#else
    auto getWindow = lookUp<GetWindow>(RTLD_DEFAULT, "SDL12COMPAT_GetWindow");
    if (getWindow == nullptr) return;
    void* sdl2 = dlopen("libSDL2-2.0.so.0", RTLD_LAZY | RTLD_NOLOAD);
    if (sdl2 == nullptr) return;
    auto setResizable = lookUp<SetWindowResizable>(sdl2, "SDL_SetWindowResizable");
    auto setMinimumSize = lookUp<SetWindowMinimumSize>(sdl2, "SDL_SetWindowMinimumSize");
    auto getRenderer = lookUp<GetRenderer>(sdl2, "SDL_GetRenderer");
    auto setIntegerScale = lookUp<RenderSetIntegerScale>(sdl2, "SDL_RenderSetIntegerScale");
    void* window = getWindow();
    if (window != nullptr && setResizable != nullptr && setMinimumSize != nullptr &&
        getRenderer != nullptr && setIntegerScale != nullptr) {
        void* renderer = getRenderer(window);
        if (renderer != nullptr) {
            setIntegerScale(renderer, 1);
            // Before it becomes resizable: a window manager never sees it
            // allowed to go smaller.
            setMinimumSize(window, pictureWidth, pictureHeight);
            setResizable(window, 1);
        }
    }
    dlclose(sdl2);
#endif
}
