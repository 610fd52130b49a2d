#pragma once
// The seam between the game and the outside world's clock, input queue and
// display. The game reads the time, takes events and shows a frame only
// through these three calls; nothing else in it touches SDL_GetTicks,
// SDL_PollEvent or SDL_Flip.
//
// Two bindings exist. The real one passes straight through to SDL. The
// virtual one, used by the tests and the replay tool, runs on a clock that
// moves a fixed step on every read, hands out scripted events once that clock
// reaches their time, and records flipped frames instead of showing them, so
// that every run is exact and repeatable and minutes of play take moments.

#include <SDL.h>

#include <cstdint>

// Before SDL starts: the settings of SDL's that the seam relies on.
void prepareSdl();

// The game's view of the platform.
Uint32 platformTicks();
int platformPollEvent(SDL_Event* event);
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

// The game goes out of sight (a minimized window, a page in a background tab)
// or comes back. While it is out of sight its clock stands still, its sound
// is paused and the program sleeps in its next call to the seam until it is
// shown again; it then carries on exactly where it was. The window's own
// events call this by themselves: a desktop window minimized and restored,
// a web page hidden and shown again (SDL 2 says so as the page's visibility
// changes).
void setGameShown(bool shown);
bool gameShown();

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

// --- the virtual binding -------------------------------------------------

// Switches to the virtual binding with the clock at 0, no scripted events and
// no frames; stepMicroseconds is how far the clock moves on every read.
void useVirtualPlatform(uint32_t stepMicroseconds = 1000);
// Back to the real SDL binding.
void useRealPlatform();
bool platformIsVirtual();

// On the virtual clock, events from SDL's own queue too, after the scripted
// ones: the pad tests plug a device into SDL and let the game read it as a
// player's, while time stays virtual. Off at every useVirtualPlatform.
void letRealEventsThrough(bool on);
bool virtualPassesRealEvents();

// Time on the virtual clock, in milliseconds, without moving it.
Uint32 virtualNow();
void setVirtualTime(Uint32 ms);
void setVirtualStep(uint32_t stepMicroseconds);

// Queues an event to be handed out once the virtual clock reaches atMs.
// Events with the same time come out in the order they were queued.
void scheduleEvent(Uint32 atMs, const SDL_Event& event);
void scheduleKey(Uint32 atMs, SDLKey key, bool down);
void scheduleJoyButton(Uint32 atMs, int button, bool down);
void clearScheduledEvents();
int scheduledEventCount();

// Frames flipped so far, and a copy of the last flipped picture (null before
// the first flip).
uint32_t virtualFrameCount();
SDL_Surface* virtualLastFrame();
// Copying every flipped picture costs a few percent of a run; a caller that
// will not look at it again can stop it (frames are still counted, and the
// last copy stays as it was). On by default.
void keepFlippedFrames(bool keep);

// Called with the time of every virtual clock read; the replay tool uses it to
// run its scripted commands at their times.
using ClockWatcher = void (*)(Uint32 nowMs);
void setClockWatcher(ClockWatcher watcher);

// Called every time the game asks the virtual event source for an event,
// that is at least once per input poll; tests check the game's invariants
// there.
using PollWatcher = void (*)();
void setPollWatcher(PollWatcher watcher);
