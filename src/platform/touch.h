#pragma once
// The web page's touch buttons. The page says when a finger goes down on one
// of them and when it lifts (sparkwire_touch in a web build); the seam hands
// each on as an event for the game's button, as it does a key's.
//
// A tap is never lost. The game reads its buttons once per pass of its loops
// and acts on a held button only when a gate of its own opens, so a press is
// handed out at once, and its release only after a later reading of the
// queue has seen the press and the button has been held for at least
// TOUCH_MIN_HOLD_MS, a little more than the longest of those gates.
// Several buttons can be held at once.

#include <SDL.h>

// The SDL_USEREVENT codes of a touch button's press and release: the code
// with the game's button number in its low byte.
constexpr int TOUCH_EVENT_PRESS = 0x5400;
constexpr int TOUCH_EVENT_RELEASE = 0x5500;
constexpr Uint32 TOUCH_MIN_HOLD_MS = 150;

// A finger down (1) or up (0) on the touch button for the game's button
// number `button`; numbers outside the game's buttons are ignored.
void touchButton(int button, int down);

// The seam, reading its queue at nowMs: hands out the next touch event due,
// if there is one.
bool nextTouchEvent(Uint32 nowMs, SDL_Event* event);
// The seam found its queue empty: the loop that read it has seen every
// event handed out so far.
void touchQueueDrained();

// Forgets every touch (the virtual binding starts without any).
void resetTouches();
