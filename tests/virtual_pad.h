#pragma once
// A game pad plugged into SDL2 beneath the compatibility layer, as a
// player's would be: SDL2's virtual joystick, typed as a game controller
// (SDL_JoystickAttachVirtualEx). The game sees it only through SDL 1.2's
// joystick events, as it sees a real pad.
//
// The SDL2 calls are looked up at run time, so that this file and the rest
// of the tests never mix the two SDLs' declarations.

#include <string>

class VirtualPad {
public:
    // Starts SDL2's joystick subsystem for the pads' sake (a pad lives only
    // while it runs); false, with the reason, when SDL2 or its virtual
    // joysticks cannot be had.
    static bool ready(std::string* reason);

    // Plugs a new pad in; false if SDL2 refused.
    bool plugIn();
    // Pulls it out, whatever it holds.
    void pullOut();
    bool pluggedIn() const { return stick_ != nullptr; }

    // Buttons and axes in SDL2's game controller numbering: buttons A 0, B 1,
    // X 2, Y 3, Back 4, Guide 5, Start 6, stick clicks 7 and 8, LB 9, RB 10,
    // d-pad up, down, left, right 11-14; axes left stick x 0 and y 1, right
    // stick 2 and 3, triggers 4 and 5.
    void press(int button, bool down);
    void tilt(int axis, int value);

private:
    void* stick_ = nullptr;
    int instance_ = -1;
};
