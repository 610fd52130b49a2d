#pragma once
// The two bindings behind the seam's calls, for platform.cpp, which asks the
// virtual one while it is switched on and the real one otherwise. Only this
// folder includes this header.

#include "platform/pad_layouts.h"
#include "platform/platform.h"

// platformLastTicks reads 0 again, as the virtual clock starts (platform.cpp).
void forgetLastTicks();

// --- the real binding (real_platform.cpp) ------------------------------------

Uint32 realTicks();
int realPollEvent(PlatformEvent* event);
void realFlip(SDL_Surface* screen);
uint32_t realFrameCount();
void realIdleUntil(Uint32 tick);
bool realDisplayDrawsNowhere();

// What comes from outside the program (real_events.cpp), for both bindings:
// the web page's touch buttons read at nowMs, news of pads that came or
// went (and what a pad just opened holds), and SDL's own queue.
int pollOutsideEvents(PlatformEvent* event, Uint32 nowMs);

// --- the virtual binding (virtual_platform.cpp) ------------------------------

bool platformIsVirtual();
// The clock's reading, moving it on; then, once platformLastTicks gives
// that reading, the replay tool's watcher is told it.
Uint32 virtualTicks();
void tellClockWatcher(Uint32 nowMs);
int virtualPollEvent(PlatformEvent* event);
void virtualFlip(SDL_Surface* screen);

// The virtual binding hands out SDL's own events too
// (letRealEventsThrough): pads are then read in their real layout.
bool virtualPassesRealEvents();

// The layout the virtual binding gives pad `which` (virtual_pads.cpp), and
// its defaults again.
PadLayout virtualPadLayout(int which);
void resetVirtualPadLayouts();
