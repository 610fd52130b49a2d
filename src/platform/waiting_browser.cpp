#include <emscripten.h>

#include <cstdlib>

#include "platform/platform.h"
#include "platform/waiting.h"

// So every flip yields (or sleeps to the next refresh when the picture did
// not change), and every clock read of a busy wait sleeps a moment.
void nap() { emscripten_sleep(1); }

bool napsOnEveryRead() { return true; }

void restAMoment() { emscripten_sleep(100); }

uint64_t steadyMicroseconds() { return uint64_t(emscripten_get_now() * 1000.0); }

// The page paints and hears keys while the game sleeps.
void sleepUntilMicroseconds(uint64_t wakeUs) {
    const uint64_t nowUs = steadyMicroseconds();
    emscripten_sleep(wakeUs > nowUs ? unsigned((wakeUs - nowUs + 999) / 1000) : 0);
}

void letThePagePaint() { emscripten_sleep(0); }

void prepareSdl() {
    // In a page SDL 2 would give the page its thread back by itself after
    // every present and in every SDL_Delay; the seam does so where the game
    // waits, and only the game's own code is made able to (cmake/web.cmake).
    setenv("SDL_EMSCRIPTEN_ASYNCIFY", "0", 1);
}
