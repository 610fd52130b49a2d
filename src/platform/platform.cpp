// The seam's calls: each asks the virtual binding while it is switched on,
// the real one otherwise, and answers a request to end the program first.
#include "platform/platform.h"

#include "platform/bindings.h"
#include "platform/quit_requests.h"
#include "platform/virtual_platform.h"

namespace {

Uint32 lastTicks = 0;  // what platformTicks last returned
CloseHandler closeHandler = nullptr;

}  // namespace

Uint32 platformTicks() {
    answerQuitRequest();
    if (!platformIsVirtual()) return lastTicks = realTicks();
    lastTicks = virtualTicks();
    tellClockWatcher(lastTicks);
    return lastTicks;
}

Uint32 platformLastTicks() { return lastTicks; }

void forgetLastTicks() { lastTicks = 0; }

int platformPollEvent(PlatformEvent* event) {
    answerQuitRequest();
    const int got = platformIsVirtual() ? virtualPollEvent(event) : realPollEvent(event);
    if (got != 0 && event->kind == PLATFORM_EVENT_SDL && event->sdl.type == SDL_QUIT &&
        closeHandler != nullptr)
        closeHandler();
    return got;
}

void platformFlip(SDL_Surface* screen) {
    if (platformIsVirtual())
        virtualFlip(screen);
    else
        realFlip(screen);
}

uint32_t platformFrameCount() { return platformIsVirtual() ? virtualFrameCount() : realFrameCount(); }

void platformIdleUntil(Uint32 tick) {
    if (!platformIsVirtual()) realIdleUntil(tick);
}

bool displayDrawsNowhere() { return !platformIsVirtual() && realDisplayDrawsNowhere(); }

void watchCloseRequests(CloseHandler onClose) { closeHandler = onClose; }
