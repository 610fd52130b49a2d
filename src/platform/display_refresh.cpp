#include "platform/display_refresh.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

namespace {

constexpr int USUAL_REFRESH_HZ = 60;

#ifndef __EMSCRIPTEN__
// SDL 2's display mode, as its header lays it out.
struct DisplayMode {
    uint32_t format;
    int w;
    int h;
    int refreshRate;
    void* driverData;
};
using GetWindow = void* (*)();
using GetWindowDisplayMode = int (*)(void* window, DisplayMode* mode);
#endif

// The refresh rate the display reports, or 0 when it cannot be asked.
int askedRefreshHz() {
#ifdef __EMSCRIPTEN__
    return 0;
#else
    auto getWindow = reinterpret_cast<GetWindow>(dlsym(RTLD_DEFAULT, "SDL12COMPAT_GetWindow"));
    if (getWindow == nullptr) return 0;
    void* sdl2 = dlopen("libSDL2-2.0.so.0", RTLD_LAZY | RTLD_NOLOAD);
    if (sdl2 == nullptr) return 0;
    auto getMode =
        reinterpret_cast<GetWindowDisplayMode>(dlsym(sdl2, "SDL_GetWindowDisplayMode"));
    DisplayMode mode = {};
    void* window = getWindow();
    int hz = 0;
    if (getMode != nullptr && window != nullptr && getMode(window, &mode) == 0)
        hz = mode.refreshRate;
    dlclose(sdl2);
    return hz;
#endif
}

}  // namespace

uint64_t displayRefreshPeriodUs() {
    static uint64_t period = 0;
    if (period == 0) {
        int hz = askedRefreshHz();
        // A rate outside what displays do is a driver's guess: keep to the usual.
        if (hz < 24 || hz > 500) hz = USUAL_REFRESH_HZ;
        period = 1000000 / uint64_t(hz);
    }
    return period;
}
