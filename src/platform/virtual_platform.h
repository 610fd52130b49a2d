#pragma once
// The virtual binding's controls, for the tests and the replay tool. The
// virtual binding runs on a clock that moves a fixed step on every read,
// hands out scripted events once that clock reaches their time, and records
// flipped frames instead of showing them, so that every run is exact and
// repeatable and minutes of play take moments. The game itself never calls
// these: it goes on calling platform/platform.h's seam, whichever binding
// stands behind it.

#include <SDL.h>

#include <cstdint>

#include "platform/pad_layouts.h"
#include "platform/platform.h"

// Switches to the virtual binding with the clock at 0, no scripted events and
// no frames; stepMicroseconds is how far the clock moves on every read. Once
// on, it stays on for the rest of the program.
void useVirtualPlatform(uint32_t stepMicroseconds = 1000);

// On the virtual clock, events from SDL's own queue too, after the scripted
// ones: the pad tests plug a device into SDL and let the game read it as a
// player's, while time stays virtual. Off at every useVirtualPlatform.
void letRealEventsThrough(bool on);

// Time on the virtual clock, in milliseconds, without moving it.
Uint32 virtualNow();
void setVirtualTime(Uint32 ms);

// Queues an event to be handed out once the virtual clock reaches atMs.
// Events with the same time come out in the order they were queued.
void scheduleEvent(Uint32 atMs, const PlatformEvent& event);
void scheduleEvent(Uint32 atMs, const SDL_Event& event);
void scheduleKey(Uint32 atMs, SDLKey key, bool down);
void scheduleJoyButton(Uint32 atMs, int button, bool down);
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

// --- the virtual binding's pads (virtual_pads.cpp) -------------------------

// By default pad 0 is the console's own (as the scripts' JOYn), pad 1 a
// standard pad in SDL2's layout (the scripts' PAD_ names), and any other the
// console's. Every useVirtualPlatform sets them so again.
constexpr int VIRTUAL_CONSOLE_PAD = 0;
constexpr int VIRTUAL_STANDARD_PAD = 1;
void setVirtualPadLayout(int which, PadLayout layout);

// Queues a pad's events, as scheduleJoyButton does.
void schedulePadButton(Uint32 atMs, int which, int button, bool down);
void schedulePadAxis(Uint32 atMs, int which, int axis, int value);
// Presses or releases a standard control in the numbering of pad `which`'s
// layout: a button, or an axis pushed to its end and let back to rest. False
// when that layout has no such control.
bool schedulePadControl(Uint32 atMs, int which, PadControl control, bool down);
// As if pads had been plugged in or pulled out.
void schedulePadConnectionsChanged(Uint32 atMs);
