#include "platform/touch.h"

namespace {

// The game's buttons (the table holds 13; touch buttons exist for 11).
constexpr int TOUCH_BUTTONS = 13;
// Taps beyond these, made while the game did not read its input, are dropped.
constexpr int MOST_WAITING_TAPS = 4;

struct Touch {
    bool fingerDown = false;  // as the page last said
    int taps = 0;             // fingers come down that no press has gone out for yet
    bool pressGiven = false;  // the game has been handed the press
    bool pressRead = false;   // ... and a loop has looked at the button since
    bool letGoHeld = false;   // ... and the press ends though the finger stays
    int readingsSincePress = 0;  // times the queue was read through since
    // Let go since the queue was last read through: the next press waits, so
    // that the game sees the button up between two taps.
    bool justReleased = false;
    Uint32 pressedAt = 0;
};

Touch touches[TOUCH_BUTTONS];

void makeEvent(PlatformEvent* event, PlatformEventKind kind, int button) {
    *event = PlatformEvent{};
    event->kind = kind;
    event->button = button;
}

bool releaseDue(const Touch& touch, Uint32 nowMs) {
    if (!touch.pressGiven || (touch.fingerDown && !touch.letGoHeld)) return false;
    if (touch.pressRead) return true;
    return touch.readingsSincePress >= TOUCH_UNREAD_READINGS &&
           Uint32(nowMs - touch.pressedAt) >= TOUCH_UNREAD_MS;
}

}  // namespace

void touchButton(int button, int down) {
    if (button < 0 || button >= TOUCH_BUTTONS) return;
    Touch& touch = touches[button];
    touch.fingerDown = down != 0;
    if (down != 0 && touch.taps < MOST_WAITING_TAPS) ++touch.taps;
}

void touchButtonRead(int button, bool letGoHeld) {
    if (button < 0 || button >= TOUCH_BUTTONS) return;
    Touch& touch = touches[button];
    if (!touch.pressGiven) return;
    touch.pressRead = true;
    touch.letGoHeld = touch.letGoHeld || letGoHeld;
}

bool nextTouchEvent(Uint32 nowMs, PlatformEvent* event) {
    for (int button = 0; button < TOUCH_BUTTONS; ++button) {
        Touch& touch = touches[button];
        if (touch.taps > 0 && !touch.pressGiven && !touch.justReleased) {
            --touch.taps;
            touch.pressGiven = true;
            touch.pressRead = false;
            touch.readingsSincePress = 0;
            touch.pressedAt = nowMs;
            makeEvent(event, PLATFORM_EVENT_TOUCH_PRESS, button);
            return true;
        }
        if (releaseDue(touch, nowMs)) {
            // A tap that came while the press was held is a press of its own.
            const int tapsWaiting = touch.taps;
            touch = Touch{};
            touch.taps = tapsWaiting;
            touch.justReleased = true;
            makeEvent(event, PLATFORM_EVENT_TOUCH_RELEASE, button);
            return true;
        }
    }
    return false;
}

void touchQueueDrained() {
    for (Touch& touch : touches) {
        touch.justReleased = false;
        if (touch.pressGiven && touch.readingsSincePress < TOUCH_UNREAD_READINGS) ++touch.readingsSincePress;
    }
}

void resetTouches() {
    for (Touch& touch : touches) touch = Touch{};
}
