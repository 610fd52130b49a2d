#pragma once
// How SDL numbers a game pad's buttons and axes, layout by layout.
//
// The handheld console's own joystick driver numbers its controls 0 to 17
// (the input layer keeps that table). Every other pad is read in SDL2's
// game controller layout through the compatibility layer: on the desktop, on
// handhelds that run it over SDL2, and in a web page, where SDL2 reads the
// browser's pads. The game names a pad's controls once, by position (with an
// Xbox pad's labels), and each layout here says which of its numbers is which
// control.

// The kinds of numbering a joystick event can carry.
enum PadLayout {
    PAD_LAYOUT_CONSOLE,          // the console's own driver: buttons 0-17, no axes
    PAD_LAYOUT_SDL2_CONTROLLER,  // SDL2's game controller layout through sdl12-compat
};

// A standard pad's controls, by position. The stick's directions are one
// axis each way; the triggers are axes.
enum PadControl {
    PAD_NONE = -1,
    PAD_A = 0,  // bottom face button
    PAD_B,      // right face button
    PAD_X,      // left face button
    PAD_Y,      // top face button
    PAD_BACK,   // Back, Select, View, Share: the small button left of centre
    PAD_START,  // Start, Menu, Options: the small button right of centre
    PAD_GUIDE,  // the logo button
    PAD_LB,
    PAD_RB,
    PAD_LT,
    PAD_RT,
    PAD_UP,     // the d-pad
    PAD_DOWN,
    PAD_LEFT,
    PAD_RIGHT,
    PAD_LEFT_STICK_CLICK,
    PAD_RIGHT_STICK_CLICK,
    PAD_STICK_UP,  // the left stick
    PAD_STICK_DOWN,
    PAD_STICK_LEFT,
    PAD_STICK_RIGHT,
    PAD_CONTROL_COUNT
};

// A control's name as scripts and the table of controls write it ("PAD_A"),
// and back; PAD_NONE for a name that is no control's.
const char* padControlName(PadControl control);
PadControl padControlNamed(const char* name);

// The control a button number stands for in a standard layout (PAD_NONE for
// a number the layout leaves unused, and for every number of the console's).
PadControl padButtonControl(PadLayout layout, int button);

// What an axis of a standard layout is: the control it presses when pushed
// towards its negative or positive end (PAD_NONE for neither). A trigger
// rests at one end; it counts as pressed from the middle of its travel on.
struct PadAxis {
    PadControl negative = PAD_NONE;
    PadControl positive = PAD_NONE;
};
PadAxis padAxisControls(PadLayout layout, int axis);

// Where a control sits in a layout, for making its events: a button number,
// or an axis and the end it pushes towards (+1 or -1). False when the layout
// has no such control.
struct PadControlPlace {
    bool isAxis = false;
    int index = 0;
    int direction = 0;
};
bool padControlPlace(PadLayout layout, PadControl control, PadControlPlace* place);
