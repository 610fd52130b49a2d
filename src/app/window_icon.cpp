#include "app/window_icon.h"

#include <SDL.h>

#include "gfx/embedded_icon.h"

void setWindowIcon() {
    if (windowIconRgbaSize != unsigned(WINDOW_ICON_SIZE * WINDOW_ICON_SIZE * 4)) return;
#if SDL_BYTEORDER == SDL_BIG_ENDIAN
    const Uint32 red = 0xff000000, green = 0x00ff0000, blue = 0x0000ff00, alpha = 0x000000ff;
#else
    const Uint32 red = 0x000000ff, green = 0x0000ff00, blue = 0x00ff0000, alpha = 0xff000000;
#endif
    // The surface borrows the embedded bytes and stays for the whole run, as
    // the window may be made again from it.
    static SDL_Surface* icon = SDL_CreateRGBSurfaceFrom(
        const_cast<unsigned char*>(windowIconRgba), WINDOW_ICON_SIZE, WINDOW_ICON_SIZE, 32,
        WINDOW_ICON_SIZE * 4, red, green, blue, alpha);
    if (icon != nullptr) SDL_WM_SetIcon(icon, nullptr);
}
