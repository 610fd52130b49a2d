#include "input/pads.h"

#include "core/game_state.h"
#include "platform/platform.h"

namespace {

// By position, each standard control onto the console's button in its place.
constexpr Button CONTROL_BUTTONS[PAD_CONTROL_COUNT] = {
    BTN_ROTATE_CW,    // PAD_A, bottom: the console's X
    BTN_ROTATE_CCW,   // PAD_B, right: B
    BUTTON_COUNT,     // PAD_X, left: where the console's A does nothing
    BTN_QUIT,         // PAD_Y, top: Y
    BTN_SCORES,       // PAD_BACK: Select
    BTN_PAUSE,        // PAD_START: Start
    BUTTON_COUNT,     // PAD_GUIDE
    BTN_MUSIC_OFF,    // PAD_LB: L
    BTN_MUSIC_ON,     // PAD_RB: R
    BTN_VOLUME_DOWN,  // PAD_LT
    BTN_VOLUME_UP,    // PAD_RT
    BTN_UP,           // the d-pad
    BTN_DOWN,
    BTN_LEFT,
    BTN_RIGHT,
    BUTTON_COUNT,     // the stick clicks
    BUTTON_COUNT,
    BTN_UP,           // the left stick
    BTN_DOWN,
    BTN_LEFT,
    BTN_RIGHT,
};

constexpr int AXIS_PRESS = 16384;
constexpr int AXIS_LET_GO = 12288;

int zoneOf(int value, int previous) {
    if (value >= (previous == 1 ? AXIS_LET_GO : AXIS_PRESS)) return 1;
    if (value <= -(previous == -1 ? AXIS_LET_GO : AXIS_PRESS)) return -1;
    return 0;
}

PadControl zoneControl(const PadAxis& axis, int zone) {
    if (zone > 0) return axis.positive;
    if (zone < 0) return axis.negative;
    return PAD_NONE;
}

}  // namespace

Button padControlButton(PadControl control) {
    return control >= 0 && control < PAD_CONTROL_COUNT ? CONTROL_BUTTONS[control] : BUTTON_COUNT;
}

void setButtonFromPad(Button button, int state) {
    if (button < 0 || button >= BUTTON_COUNT) return;
    game.buttons[button] = state;
    game.padHeld[button] = state;
    game.padPresses[button] = PadPress{};
}

void mapPadControl(PadControl control, int state) {
    const Button button = padControlButton(control);
    if (button < 0 || button >= BUTTON_COUNT) return;
    PadPress& press = game.padPresses[button];
    if (state != 0) {
        setButtonFromPad(button, 1);
        press.unread = 1;
        press.pressedAt = platformLastTicks();
    } else if (press.unread != 0) {
        press.letGo = 1;  // held until a loop has looked
    } else {
        setButtonFromPad(button, 0);
    }
}

void notePadPressRead(Button button, bool looked) {
    PadPress& press = game.padPresses[button];
    if (press.unread == 0) return;
    if (looked) {
        press.unread = 0;
    } else if (press.readings < PAD_UNREAD_READINGS) {
        ++press.readings;
    }
    const bool stale = press.readings >= PAD_UNREAD_READINGS &&
                       uint32_t(platformLastTicks() - press.pressedAt) >= PAD_UNREAD_MS;
    if (press.letGo != 0 && (looked || stale)) setButtonFromPad(button, 0);
}

void mapPadButton(PadLayout layout, int button, int state) {
    mapPadControl(padButtonControl(layout, button), state);
}

void mapPadAxis(PadLayout layout, int which, int axis, int value) {
    if (which < 0 || which >= PAD_SLOTS || axis < 0 || axis >= PAD_AXIS_SLOTS) return;
    const PadAxis controls = padAxisControls(layout, axis);
    int32_t& zone = game.padAxisZones[which][axis];
    const int now = zoneOf(value, zone);
    if (now == zone) return;
    mapPadControl(zoneControl(controls, zone), 0);
    mapPadControl(zoneControl(controls, now), 1);
    zone = now;
}

void releasePads() {
    for (int button = 0; button < BUTTON_COUNT; ++button) {
        if (game.padHeld[button] == 1) game.buttons[button] = 0;
        game.padHeld[button] = 0;
        game.padPresses[button] = PadPress{};
    }
    for (auto& zones : game.padAxisZones)
        for (int32_t& zone : zones) zone = 0;
}
