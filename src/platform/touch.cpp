#include "platform/touch.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace {

// The game's buttons (the table holds 13; touch buttons exist for 11).
constexpr int TOUCH_BUTTONS = 13;

struct Touch {
    bool fingerDown = false;   // as the page last said
    bool tapped = false;       // a finger came down since the last press went out
    bool pressGiven = false;   // the game has been handed the press
    bool pressSeen = false;    // ... and has read the queue to its end since
    Uint32 pressedAt = 0;
};

Touch touches[TOUCH_BUTTONS];

void makeEvent(SDL_Event* event, int code) {
    *event = SDL_Event{};
    event->type = SDL_USEREVENT;
    event->user.type = SDL_USEREVENT;
    event->user.code = code;
}

}  // namespace

void touchButton(int button, int down) {
    if (button < 0 || button >= TOUCH_BUTTONS) return;
    touches[button].fingerDown = down != 0;
    if (down != 0) touches[button].tapped = true;
}

bool nextTouchEvent(Uint32 nowMs, SDL_Event* event) {
    for (int button = 0; button < TOUCH_BUTTONS; ++button) {
        Touch& touch = touches[button];
        if (touch.tapped && !touch.pressGiven) {
            touch.tapped = false;
            touch.pressGiven = true;
            touch.pressSeen = false;
            touch.pressedAt = nowMs;
            makeEvent(event, TOUCH_EVENT_PRESS | button);
            return true;
        }
        if (!touch.fingerDown && touch.pressGiven && touch.pressSeen &&
            Uint32(nowMs - touch.pressedAt) >= TOUCH_MIN_HOLD_MS) {
            touch = Touch{};
            makeEvent(event, TOUCH_EVENT_RELEASE | button);
            return true;
        }
    }
    return false;
}

void touchQueueDrained() {
    for (Touch& touch : touches)
        if (touch.pressGiven) touch.pressSeen = true;
}

void resetTouches() {
    for (Touch& touch : touches) touch = Touch{};
}

#ifdef __EMSCRIPTEN__
// The page's touch buttons call this: Module._sparkwire_touch(button, down).
extern "C" EMSCRIPTEN_KEEPALIVE void sparkwire_touch(int button, int down) {
    touchButton(button, down);
}
#endif
