// What comes from outside the program, for both bindings: the web page's
// touch buttons, word of pads that came or went (and what a pad just opened
// holds), and SDL's own queue, in that order.
#include "platform/bindings.h"
#include "platform/pads.h"
#include "platform/touch.h"

int pollOutsideEvents(PlatformEvent* event, Uint32 nowMs) {
    if (nextTouchEvent(nowMs, event)) return 1;
    if (padConnectionsChanged()) {
        *event = PlatformEvent{};
        event->kind = PLATFORM_EVENT_PADS_CHANGED;
        return 1;
    }
    *event = PlatformEvent{};
    if (takeHeldAtOpen(&event->sdl)) return 1;
    const int got = SDL_PollEvent(&event->sdl);
    if (got == 0) touchQueueDrained();
    return got;
}
