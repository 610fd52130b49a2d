#pragma once
// The seam between the game and the outside world. The game reads the time,
// takes its events and shows a frame only through platformTicks,
// platformPollEvent and platformFlip; nothing else in it touches
// SDL_GetTicks, SDL_PollEvent or SDL_Flip. Around those three, the seam
// offers the few calls below: SDL's settings before it starts, what a page
// or a tool reports of a running game, a sleep while the game only waits,
// and the program's ending from outside.
//
// Two bindings stand behind these calls. The real one reaches SDL, on a
// desktop (and a handheld) or in a web page: the build picks the files where
// the two differ (the *_desktop.cpp and *_browser.cpp files of this folder).
// The virtual one, used by the tests and the replay tool, is switched on at
// run time; its controls are in platform/virtual_platform.h.

#include <SDL.h>

#include <cstdint>

// What the seam hands out: one of SDL's events, or news of the seam's own.
enum PlatformEventKind {
    PLATFORM_EVENT_SDL,            // `sdl` holds it
    // Pads came or went: every pad starts again from rest, whatever pads
    // held is let go.
    PLATFORM_EVENT_PADS_CHANGED,
    // A finger down on, or up from, the web page's touch button for the
    // game's button `button` (platform/touch.h says when each comes).
    PLATFORM_EVENT_TOUCH_PRESS,
    PLATFORM_EVENT_TOUCH_RELEASE,
};

struct PlatformEvent {
    PlatformEventKind kind = PLATFORM_EVENT_SDL;
    SDL_Event sdl = {};
    int button = 0;
};

// Before SDL starts: the settings of SDL's that the seam relies on.
void prepareSdl();

// The time in milliseconds: every read of it may move it on.
Uint32 platformTicks();
// The next event into *event, 1 when there was one, 0 when there is none.
int platformPollEvent(PlatformEvent* event);
// Shows the screen's picture.
void platformFlip(SDL_Surface* screen);

// Frames flipped so far: what a page or a tool reports of a running game.
uint32_t platformFrameCount();

// What platformTicks last returned, without reading the clock again (a read
// of the virtual clock moves it on): for the input layer's bookkeeping and
// for what a page reports, neither of which may change a run's timing.
Uint32 platformLastTicks();

// The caller will look at nothing before the clock reads tick: on a real
// display the program may sleep until just before then. The virtual binding
// ignores it, so that a run's clock reads, and so its timing, stay the same.
void platformIdleUntil(Uint32 tick);

// Going out of sight (a minimized window, a page in a background tab) needs
// no call of the game's: the window's events say so to the real binding, and
// while the game is out of sight its clock stands still, its sound is paused
// and the program sleeps in its next call to the seam until it is shown
// again; it then carries on exactly where it was.

// True when the player chose no video driver and the only one that opened
// draws nowhere: the game would run unseen, with no window to stop it from.
// The virtual binding runs unseen on purpose and never says so.
bool displayDrawsNowhere();

// Asking the program to end from outside (Ctrl+C in a terminal, a closed
// terminal, a desktop logging out) ends it as cleanly as the exit entry: the
// signal handler only notes the request, and the next time the game reads
// the clock or its events, in whichever loop it is, the seam calls onQuit,
// which does not return. Installed before SDL starts, so that SDL keeps its
// own handlers out of the way.
using QuitHandler = void (*)();
void catchQuitSignals(QuitHandler onQuit);

// The window was asked to close: its close button, a desktop logging out
// (which may end the program next), a display server that went away and
// says so this way. The game plays on, as on the console, but the seam calls
// onClose as it hands the request out.
using CloseHandler = void (*)();
void watchCloseRequests(CloseHandler onClose);
