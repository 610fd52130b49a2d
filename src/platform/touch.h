#pragma once
// The web page's touch buttons. The page says when a finger goes down on one
// of them and when it lifts (sparkwire_touch, touch_browser.cpp); the seam
// hands each on as an event for the game's button, as it does a key's.
//
// A tap counts exactly once. The game looks at a held button only when a
// gate of its own opens (every 95 or 120 ms), so a tap shorter than a gate
// would often be missed and one longer would often act twice. Instead, a
// press is handed out at once and its release only once the finger is up
// and the game has looked at the button since the press (the input layer
// says so with touchButtonRead). A press no loop looks at (leave, tapped in
// the title menu) is let go once the finger is up, the queue has been read
// through TOUCH_UNREAD_READINGS times and TOUCH_UNREAD_MS have passed.
// A finger kept down holds the button, as a key held down does, unless the
// input layer says, as it looks at the button, that holding it means nothing.
// Several buttons can be held at once.

#include <SDL.h>

#include "platform/platform.h"

constexpr Uint32 TOUCH_UNREAD_MS = 500;
constexpr int TOUCH_UNREAD_READINGS = 30;

// A finger down (1) or up (0) on the touch button for the game's button
// number `button`; numbers outside the game's buttons are ignored.
void touchButton(int button, int down);

// One of the game's loops looked at `button` since the input was last read.
// letGoHeld: the press it looked at ends even if the finger stays down.
void touchButtonRead(int button, bool letGoHeld);

// The seam, reading its queue at nowMs: hands out the next touch event due
// (PLATFORM_EVENT_TOUCH_PRESS or _RELEASE), if there is one.
bool nextTouchEvent(Uint32 nowMs, PlatformEvent* event);
// The seam found its queue empty: the loop that read it has seen every
// event handed out so far.
void touchQueueDrained();

// Forgets every touch (the virtual binding starts without any).
void resetTouches();
