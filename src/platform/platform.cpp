#include "platform/platform.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>

#include "platform/display_refresh.h"
#include "platform/idle_clock.h"
#include "platform/pads.h"
#include "platform/presented_picture.h"
#include "platform/touch.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace {

// --- the real binding -----------------------------------------------------

IdleClock idleClock;
uint32_t realFrames = 0;
// Events taken from SDL while the game rested, for the game in their order.
std::deque<SDL_Event> heldEvents;

void answerQuitRequest();
int realPollEvent(SDL_Event* event);

#ifdef __EMSCRIPTEN__
// In a web page the game's loops run on the page's own thread, and the page
// neither paints nor hears a key until they give it back. So every flip
// yields (or sleeps to the next refresh when the picture did not change), and
// every clock read of a busy wait sleeps a moment, whatever the reading.
void nap() { emscripten_sleep(1); }
constexpr bool NAP_ON_EVERY_READ = true;
void restAMoment() { emscripten_sleep(100); }
#else
// Half a millisecond: a wait sees its millisecond come within that.
void nap() {
    struct timespec pause = {0, 500000};
    nanosleep(&pause, nullptr);
}
constexpr bool NAP_ON_EVERY_READ = false;
// Out of sight, the window is looked at ten times a second: shown again, it
// has its picture back within a tenth of a second, and the program wakes
// seldom enough to cost next to nothing.
void restAMoment() {
    struct timespec pause = {0, 100000000};
    nanosleep(&pause, nullptr);
}
#endif

uint32_t rawTicks() { return SDL_GetTicks(); }

PresentedPicture presentedPicture;
uint64_t refreshBeatUs = 0;

#ifdef __EMSCRIPTEN__
uint64_t steadyMicroseconds() { return uint64_t(emscripten_get_now() * 1000.0); }

// The page paints and hears keys while the game sleeps.
void sleepUntilMicroseconds(uint64_t wakeUs) {
    const uint64_t nowUs = steadyMicroseconds();
    emscripten_sleep(wakeUs > nowUs ? unsigned((wakeUs - nowUs + 999) / 1000) : 0);
}

// A picture drawn to the canvas shows only once the page has its thread
// back; the game goes on at once, as it does after a present on a desktop.
void letThePagePaint() { emscripten_sleep(0); }
#else
uint64_t steadyMicroseconds() {
    struct timespec now = {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return uint64_t(now.tv_sec) * 1000000 + uint64_t(now.tv_nsec) / 1000;
}

void sleepUntilMicroseconds(uint64_t wakeUs) {
    const uint64_t nowUs = steadyMicroseconds();
    if (wakeUs <= nowUs) return;
    const uint64_t pauseUs = wakeUs - nowUs;
    struct timespec pause = {time_t(pauseUs / 1000000), long(pauseUs % 1000000) * 1000};
    nanosleep(&pause, nullptr);
}

void letThePagePaint() {}
#endif

bool presentIfChanged(SDL_Surface* screen) {
    if (!pictureNeedsPresenting(presentedPicture, screen)) return false;
    SDL_Flip(screen);
    return true;
}

// The window tells when it is minimized and restored, and when it has lost
// its picture (uncovered, resized).
void noteWindowEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_ACTIVEEVENT:
            if ((event.active.state & SDL_APPACTIVE) != 0) setGameShown(event.active.gain != 0);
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
        SDL_Event event;
        while (idleClock.hidden && realPollEvent(&event)) {
            heldEvents.push_back(event);
            noteWindowEvent(event);
        }
    }
}

Uint32 realTicks() {
    restWhileHidden();
    return readIdleClock(idleClock, ClockSource{rawTicks, nap, NAP_ON_EVERY_READ});
}

// The game's events on a real display: those held while it rested first.
int restingPollEvent(SDL_Event* event) {
    restWhileHidden();
    if (!heldEvents.empty()) {
        if (event != nullptr) {
            *event = heldEvents.front();
            heldEvents.pop_front();
        }
        return 1;
    }
    const int got = realPollEvent(event);
    if (got != 0 && event != nullptr) noteWindowEvent(*event);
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

// --- the virtual binding --------------------------------------------------

struct ScheduledEvent {
    Uint32 atMs;
    SDL_Event event;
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

Uint32 lastTicks = 0;  // what platformTicks last returned

volatile std::sig_atomic_t quitRequested = 0;
QuitHandler quitHandler = nullptr;
CloseHandler closeHandler = nullptr;

void noteQuitRequest(int) { quitRequested = 1; }

void answerQuitRequest() {
    if (quitRequested == 0 || quitHandler == nullptr) return;
    QuitHandler handler = quitHandler;
    quitHandler = nullptr;  // once only, whatever the handler reads meanwhile
    handler();
}

void resetVirtual(uint32_t stepMicroseconds) {
    virt.nowMicroseconds = 0;
    lastTicks = 0;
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

// The web page's touch buttons, word of pads that came or went (and what a
// pad just opened holds), and SDL's queue.
int realPollEvent(SDL_Event* event) {
    if (event != nullptr && nextTouchEvent(SDL_GetTicks(), event)) return 1;
    if (event != nullptr && padConnectionsChanged()) {
        makePadConnectionsEvent(event);
        return 1;
    }
    if (event != nullptr && takeHeldAtOpen(event)) return 1;
    const int got = SDL_PollEvent(event);
    if (got == 0) touchQueueDrained();
    return got;
}

int virtualPollEvent(SDL_Event* event) {
    if (virt.pollWatcher != nullptr) virt.pollWatcher();
    if (event != nullptr && nextTouchEvent(virtualNow(), event)) return 1;
    if (virt.events.empty() || virt.events.front().atMs > virtualNow()) {
        if (virt.realEvents) return realPollEvent(event);
        touchQueueDrained();
        return 0;
    }
    if (event != nullptr) *event = virt.events.front().event;
    virt.events.pop_front();
    return 1;
}

}  // namespace

void prepareSdl() {
#ifdef __EMSCRIPTEN__
    // In a page SDL 2 would give the page its thread back by itself after
    // every present and in every SDL_Delay; the seam does so where the game
    // waits, and only the game's own code is made able to (cmake/web.cmake).
    setenv("SDL_EMSCRIPTEN_ASYNCIFY", "0", 1);
#endif
}

Uint32 platformTicks() {
    answerQuitRequest();
    if (!virt.active) return lastTicks = realTicks();
    Uint32 now = Uint32(virt.nowMicroseconds / 1000);
    virt.nowMicroseconds += virt.stepMicroseconds;
    lastTicks = now;
    if (virt.watcher != nullptr) virt.watcher(now);
    return now;
}

Uint32 platformLastTicks() { return lastTicks; }

int platformPollEvent(SDL_Event* event) {
    answerQuitRequest();
    const int got = virt.active ? virtualPollEvent(event) : restingPollEvent(event);
    if (got != 0 && event != nullptr && event->type == SDL_QUIT && closeHandler != nullptr)
        closeHandler();
    return got;
}

void platformFlip(SDL_Surface* screen) {
    if (!virt.active) {
        realFlip(screen);
        return;
    }
    recordFrame(screen);
}

uint32_t platformFrameCount() { return virt.active ? virt.frames : realFrames; }

void platformIdleUntil(Uint32 tick) {
    if (virt.active) return;
    const uint32_t ms = sleepableMsBefore(idleClock, rawTicks(), tick);
    if (ms != 0) sleepUntilMicroseconds(steadyMicroseconds() + uint64_t(ms) * 1000);
}

void setGameShown(bool shown) {
    if (shown == !idleClock.hidden) return;
    // Sound stops and resumes mid-note with the clock.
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

bool gameShown() { return !idleClock.hidden; }


bool displayDrawsNowhere() {
    if (virt.active) return false;
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    if (chosen != nullptr && chosen[0] != '\0') return false;
    char name[32] = "";
    if (SDL_VideoDriverName(name, sizeof name) == nullptr) return false;
    return std::strcmp(name, "offscreen") == 0 || std::strcmp(name, "dummy") == 0;
}

void catchQuitSignals(QuitHandler onQuit) {
    quitHandler = onQuit;
    struct sigaction action = {};
    action.sa_handler = noteQuitRequest;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    // A signal the game was started with ignored stays ignored, as under
    // nohup or in a shell's background job.
    for (int number : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction before = {};
        if (sigaction(number, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
        sigaction(number, &action, nullptr);
    }
}

void watchCloseRequests(CloseHandler onClose) { closeHandler = onClose; }

void useVirtualPlatform(uint32_t stepMicroseconds) {
    resetVirtual(stepMicroseconds);
    virt.active = true;
}

void useRealPlatform() {
    resetVirtual(1000);
    virt.active = false;
    virt.watcher = nullptr;
    virt.pollWatcher = nullptr;
}

bool platformIsVirtual() { return virt.active; }

void letRealEventsThrough(bool on) { virt.realEvents = on; }

bool virtualPassesRealEvents() { return virt.active && virt.realEvents; }

Uint32 virtualNow() { return Uint32(virt.nowMicroseconds / 1000); }

void setVirtualTime(Uint32 ms) { virt.nowMicroseconds = uint64_t(ms) * 1000; }

void setVirtualStep(uint32_t stepMicroseconds) { virt.stepMicroseconds = stepMicroseconds; }

void scheduleEvent(Uint32 atMs, const SDL_Event& event) {
    auto later = std::upper_bound(virt.events.begin(), virt.events.end(), atMs,
                                  [](Uint32 t, const ScheduledEvent& e) { return t < e.atMs; });
    virt.events.insert(later, ScheduledEvent{atMs, event});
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
    SDL_Event event = {};
    event.type = down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
    event.jbutton.type = event.type;
    event.jbutton.which = 0;
    event.jbutton.button = Uint8(button);
    event.jbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    scheduleEvent(atMs, event);
}

void clearScheduledEvents() { virt.events.clear(); }

int scheduledEventCount() { return int(virt.events.size()); }

uint32_t virtualFrameCount() { return virt.frames; }

SDL_Surface* virtualLastFrame() { return virt.lastFrame; }

void keepFlippedFrames(bool keep) { virt.keepFrames = keep; }

void setClockWatcher(ClockWatcher watcher) { virt.watcher = watcher; }

void setPollWatcher(PollWatcher watcher) { virt.pollWatcher = watcher; }
