#include "platform/display_refresh.h"

#include "platform/sdl2_reach.h"

namespace {

constexpr int USUAL_REFRESH_HZ = 60;

// The refresh rate the display reports, or 0 when it cannot be asked.
int askedRefreshHz() {
    Sdl2Window* window = sdl2Window();
    if (window == nullptr || sdl2().getWindowDisplayMode == nullptr) return 0;
    Sdl2DisplayMode mode = {};
    return sdl2().getWindowDisplayMode(window, &mode) == 0 ? mode.refreshRate : 0;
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
