// The virtual binding: a clock that moves a fixed step on every read, a
// script of events handed out at their times, and frames recorded instead
// of shown.
#include "platform/virtual_platform.h"

#include <algorithm>
#include <deque>

#include "platform/bindings.h"
#include "platform/touch.h"

namespace {

struct ScheduledEvent {
    Uint32 atMs;
    PlatformEvent event;
};

struct VirtualPlatform {
    bool active = false;
    uint64_t nowMicroseconds = 0;
    uint32_t stepMicroseconds = 1000;
    std::deque<ScheduledEvent> events;  // ordered by time
    uint32_t frames = 0;
    SDL_Surface* lastFrame = nullptr;
    bool keepFrames = true;
    ClockWatcher watcher = nullptr;
    PollWatcher pollWatcher = nullptr;
    bool realEvents = false;
};

VirtualPlatform virt;

void resetVirtual(uint32_t stepMicroseconds) {
    virt.nowMicroseconds = 0;
    forgetLastTicks();
    virt.stepMicroseconds = stepMicroseconds;
    virt.events.clear();
    virt.frames = 0;
    virt.keepFrames = true;
    virt.realEvents = false;
    resetVirtualPadLayouts();
    resetTouches();
    if (virt.lastFrame != nullptr) SDL_FreeSurface(virt.lastFrame);
    virt.lastFrame = nullptr;
}

void recordFrame(SDL_Surface* screen) {
    ++virt.frames;
    if (screen == nullptr || !virt.keepFrames) return;
    SDL_Surface*& copy = virt.lastFrame;
    if (copy == nullptr || copy->w != screen->w || copy->h != screen->h ||
        copy->format->BitsPerPixel != screen->format->BitsPerPixel) {
        if (copy != nullptr) SDL_FreeSurface(copy);
        copy = SDL_CreateRGBSurface(SDL_SWSURFACE, screen->w, screen->h,
                                    screen->format->BitsPerPixel, screen->format->Rmask,
                                    screen->format->Gmask, screen->format->Bmask,
                                    screen->format->Amask);
        if (copy == nullptr) return;
    }
    SDL_LockSurface(screen);
    for (int y = 0; y < screen->h; ++y) {
        const Uint8* from = static_cast<const Uint8*>(screen->pixels) + y * screen->pitch;
        Uint8* to = static_cast<Uint8*>(copy->pixels) + y * copy->pitch;
        std::copy(from, from + screen->w * screen->format->BytesPerPixel, to);
    }
    SDL_UnlockSurface(screen);
}

}  // namespace

// --- behind the seam's calls ---------------------------------------------------

bool platformIsVirtual() { return virt.active; }

Uint32 virtualTicks() {
    const Uint32 now = Uint32(virt.nowMicroseconds / 1000);
    virt.nowMicroseconds += virt.stepMicroseconds;
    return now;
}

void tellClockWatcher(Uint32 nowMs) {
    if (virt.watcher != nullptr) virt.watcher(nowMs);
}

int virtualPollEvent(PlatformEvent* event) {
    if (virt.pollWatcher != nullptr) virt.pollWatcher();
    if (nextTouchEvent(virtualNow(), event)) return 1;
    if (virt.events.empty() || virt.events.front().atMs > virtualNow()) {
        if (virt.realEvents) return pollOutsideEvents(event, SDL_GetTicks());
        touchQueueDrained();
        return 0;
    }
    *event = virt.events.front().event;
    virt.events.pop_front();
    return 1;
}

void virtualFlip(SDL_Surface* screen) { recordFrame(screen); }

bool virtualPassesRealEvents() { return virt.active && virt.realEvents; }

// --- the controls ----------------------------------------------------------------

void useVirtualPlatform(uint32_t stepMicroseconds) {
    resetVirtual(stepMicroseconds);
    virt.active = true;
}

void letRealEventsThrough(bool on) { virt.realEvents = on; }

Uint32 virtualNow() { return Uint32(virt.nowMicroseconds / 1000); }

void setVirtualTime(Uint32 ms) { virt.nowMicroseconds = uint64_t(ms) * 1000; }

void scheduleEvent(Uint32 atMs, const PlatformEvent& event) {
    auto later = std::upper_bound(virt.events.begin(), virt.events.end(), atMs,
                                  [](Uint32 t, const ScheduledEvent& e) { return t < e.atMs; });
    virt.events.insert(later, ScheduledEvent{atMs, event});
}

void scheduleEvent(Uint32 atMs, const SDL_Event& event) {
    PlatformEvent wrapped;
    wrapped.sdl = event;
    scheduleEvent(atMs, wrapped);
}

void scheduleKey(Uint32 atMs, SDLKey key, bool down) {
    SDL_Event event = {};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.type = event.type;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    scheduleEvent(atMs, event);
}

void scheduleJoyButton(Uint32 atMs, int button, bool down) {
    schedulePadButton(atMs, 0, button, down);
}

int scheduledEventCount() { return int(virt.events.size()); }

uint32_t virtualFrameCount() { return virt.frames; }

SDL_Surface* virtualLastFrame() { return virt.lastFrame; }

void keepFlippedFrames(bool keep) { virt.keepFrames = keep; }

void setClockWatcher(ClockWatcher watcher) { virt.watcher = watcher; }

void setPollWatcher(PollWatcher watcher) { virt.pollWatcher = watcher; }
