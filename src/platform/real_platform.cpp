// The real binding, the same on a desktop and in a web page: SDL's clock,
// made cheap to wait on and stopped while the game is out of sight; SDL's
// events, with the seam's own news; the picture presented only when it
// changed, in step with the display. How it waits is waiting.h's.
#include <cstdlib>
#include <cstring>
#include <deque>

#include "platform/bindings.h"
#include "platform/display_refresh.h"
#include "platform/idle_clock.h"
#include "platform/presented_picture.h"
#include "platform/quit_requests.h"
#include "platform/waiting.h"

namespace {

IdleClock idleClock;
uint32_t realFrames = 0;
// Events taken from SDL while the game rested, for the game in their order.
std::deque<PlatformEvent> heldEvents;

PresentedPicture presentedPicture;
uint64_t refreshBeatUs = 0;

uint32_t rawTicks() { return SDL_GetTicks(); }

bool presentIfChanged(SDL_Surface* screen) {
    if (!pictureNeedsPresenting(presentedPicture, screen)) return false;
    SDL_Flip(screen);
    return true;
}

// The game goes out of sight (a minimized window, a page in a background
// tab) or comes back: SDL 2 says so as a desktop window is minimized and
// restored, or as a page's visibility changes. Sound stops and resumes
// mid-note with the clock.
void setGameShown(bool shown) {
    if (shown == !idleClock.hidden) return;
    static bool soundPausedHere = false;
    if (shown) {
        showClock(idleClock, rawTicks());
        // A page out of sight may lose its canvas's picture, as a window may.
        forgetPresentedPicture(presentedPicture);
        if (soundPausedHere) SDL_PauseAudio(0);
        soundPausedHere = false;
    } else {
        hideClock(idleClock, rawTicks());
        soundPausedHere = SDL_GetAudioStatus() == SDL_AUDIO_PLAYING;
        if (soundPausedHere) SDL_PauseAudio(1);
    }
}

// The window tells when it is minimized and restored, and when it has lost
// its picture (uncovered, resized).
void noteWindowEvent(const PlatformEvent& event) {
    if (event.kind != PLATFORM_EVENT_SDL) return;
    switch (event.sdl.type) {
        case SDL_ACTIVEEVENT:
            if ((event.sdl.active.state & SDL_APPACTIVE) != 0) setGameShown(event.sdl.active.gain != 0);
            break;
        case SDL_VIDEOEXPOSE:
        case SDL_VIDEORESIZE: forgetPresentedPicture(presentedPicture); break;
        default: break;
    }
}

// While the game is out of sight, the program sleeps here, taking the
// window's events aside until one says it is shown again.
void restWhileHidden() {
    while (idleClock.hidden) {
        answerQuitRequest();
        restAMoment();
        PlatformEvent event;
        while (idleClock.hidden && pollOutsideEvents(&event, SDL_GetTicks())) {
            heldEvents.push_back(event);
            noteWindowEvent(event);
        }
    }
}

}  // namespace

Uint32 realTicks() {
    restWhileHidden();
    return readIdleClock(idleClock, ClockSource{rawTicks, nap, napsOnEveryRead()});
}

// The game's events on a real display: those held while it rested first.
int realPollEvent(PlatformEvent* event) {
    restWhileHidden();
    if (!heldEvents.empty()) {
        *event = heldEvents.front();
        heldEvents.pop_front();
        return 1;
    }
    const int got = pollOutsideEvents(event, SDL_GetTicks());
    if (got != 0) noteWindowEvent(*event);
    return got;
}

void realFlip(SDL_Surface* screen) {
    restWhileHidden();
    ++realFrames;
    noteFrame(idleClock);
    if (presentIfChanged(screen)) {
        // In step with the display, a present ends at a refresh.
        refreshBeatUs = steadyMicroseconds();
        letThePagePaint();
        return;
    }
    sleepUntilMicroseconds(
        nextRefreshUs(steadyMicroseconds(), refreshBeatUs, displayRefreshPeriodUs()));
}

uint32_t realFrameCount() { return realFrames; }

void realIdleUntil(Uint32 tick) {
    const uint32_t ms = sleepableMsBefore(idleClock, rawTicks(), tick);
    if (ms != 0) sleepUntilMicroseconds(steadyMicroseconds() + uint64_t(ms) * 1000);
}

bool realDisplayDrawsNowhere() {
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    if (chosen != nullptr && chosen[0] != '\0') return false;
    char name[32] = "";
    if (SDL_VideoDriverName(name, sizeof name) == nullptr) return false;
    return std::strcmp(name, "offscreen") == 0 || std::strcmp(name, "dummy") == 0;
}
