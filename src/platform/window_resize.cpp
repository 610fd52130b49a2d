#include "platform/window_resize.h"

#include "platform/sdl2_reach.h"

void letWindowResize(int pictureWidth, int pictureHeight) {
    Sdl2Window* window = sdl2Window();
    const Sdl2Functions& f = sdl2();
    if (window == nullptr || f.setWindowResizable == nullptr || f.setWindowMinimumSize == nullptr ||
        f.getRenderer == nullptr || f.renderSetIntegerScale == nullptr)
        return;
    Sdl2Renderer* renderer = f.getRenderer(window);
    if (renderer == nullptr) return;
    f.renderSetIntegerScale(renderer, 1);
    // Before it becomes resizable: a window manager never sees it allowed to
    // go smaller.
    f.setWindowMinimumSize(window, pictureWidth, pictureHeight);
    f.setWindowResizable(window, 1);
}
