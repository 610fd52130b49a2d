/*
 * Translates between SDL's button and axis numbers and the game's own pad controls. Two tables,
 * indexed by SDL's number, hold the game controller layout. The forward lookups read them
 * directly, and the reverse lookup searches by calling those forward lookups, so the two
 * directions cannot disagree. In the console's layout no number or control is found.
 */
#include "platform/pad_layouts.h"

#include <cstring>

namespace {

// Indexed by PadControl, so the order must follow the enum exactly; a name left out would leave a
// null pointer for padControlNamed to compare.
const char* const CONTROL_NAMES[PAD_CONTROL_COUNT] = {
    "PAD_A",       "PAD_B",         "PAD_X",      "PAD_Y",        "PAD_BACK",
    "PAD_START",   "PAD_GUIDE",     "PAD_LB",     "PAD_RB",       "PAD_LT",
    "PAD_RT",      "PAD_UP",        "PAD_DOWN",   "PAD_LEFT",     "PAD_RIGHT",
    "PAD_LEFT_STICK_CLICK",         "PAD_RIGHT_STICK_CLICK",      "PAD_STICK_UP",
    "PAD_STICK_DOWN",               "PAD_STICK_LEFT",             "PAD_STICK_RIGHT",
};

// SDL2's SDL_GameControllerButton, which sdl12-compat hands on as the button
// number: A, B, X, Y, Back, Guide, Start, the stick clicks, the shoulders and
// the d-pad. Later numbers (misc, paddles, touchpad) are left unused.
constexpr PadControl SDL2_BUTTONS[] = {
    PAD_A,     PAD_B,       PAD_X,          PAD_Y,  PAD_BACK,
    PAD_GUIDE, PAD_START,   PAD_LEFT_STICK_CLICK,   PAD_RIGHT_STICK_CLICK,
    PAD_LB,    PAD_RB,      PAD_UP,         PAD_DOWN, PAD_LEFT, PAD_RIGHT,
};

// SDL2's SDL_GameControllerAxis: the left stick, the right stick (unused),
// then the triggers, which rest at 0 and reach 32767.
constexpr PadAxis SDL2_AXES[] = {
    {PAD_STICK_LEFT, PAD_STICK_RIGHT},
    {PAD_STICK_UP, PAD_STICK_DOWN},
    {},
    {},
    {PAD_NONE, PAD_LT},
    {PAD_NONE, PAD_RT},
};

template <class Entry, size_t N>
const Entry* entryAt(const Entry (&table)[N], int index) {
    return index >= 0 && size_t(index) < N ? &table[index] : nullptr;
}

}  // namespace

const char* padControlName(PadControl control) {
    return control >= 0 && control < PAD_CONTROL_COUNT ? CONTROL_NAMES[control] : "";
}

PadControl padControlNamed(const char* name) {
    for (int control = 0; control < PAD_CONTROL_COUNT; ++control)
        if (std::strcmp(CONTROL_NAMES[control], name) == 0) return PadControl(control);
    return PAD_NONE;
}

PadControl padButtonControl(PadLayout layout, int button) {
    // Stays null for the console's layout as well as for a number outside the table; both come
    // back as PAD_NONE.
    const PadControl* control = nullptr;
    if (layout == PAD_LAYOUT_SDL2_CONTROLLER) control = entryAt(SDL2_BUTTONS, button);
    return control != nullptr ? *control : PAD_NONE;
}

PadAxis padAxisControls(PadLayout layout, int axis) {
    const PadAxis* controls = nullptr;
    if (layout == PAD_LAYOUT_SDL2_CONTROLLER) controls = entryAt(SDL2_AXES, axis);
    return controls != nullptr ? *controls : PadAxis{};
}

bool padControlPlace(PadLayout layout, PadControl control, PadControlPlace* place) {
    // Unused numbers read as PAD_NONE too, so without this check the search would report one of
    // them as a match.
    if (control == PAD_NONE) return false;
    // Running past the table's 15 buttons is harmless, as the numbers beyond give PAD_NONE.
    for (int button = 0; button < 32; ++button) {
        if (padButtonControl(layout, button) == control) {
            *place = PadControlPlace{false, button, 0};
            return true;
        }
    }
    for (int axis = 0; axis < 8; ++axis) {
        PadAxis controls = padAxisControls(layout, axis);
        // PAD_STICK_LEFT gives axis 0 with direction -1, PAD_LT axis 4 with +1.
        if (controls.negative == control || controls.positive == control) {
            *place = PadControlPlace{true, axis, controls.positive == control ? 1 : -1};
            return true;
        }
    }
    return false;
}
