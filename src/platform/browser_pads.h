#pragma once
// Pads a browser presents without its standard layout (the Gamepad API's
// mapping ""). SDL 2 reads a browser's pad as a game controller only when
// the browser maps it to the standard layout; any other pad has its buttons
// and axes in the device's own order, which no layout of SDL's describes, so
// the game gives SDL a mapping for it (SDL_GAMECONTROLLERCONFIG): the known
// layout of its kind where the game has one, and for every such pad its
// stick and its d-pad.
//
// A browser names such a pad by its USB vendor and product (Firefox:
// "0079-0006-Generic USB Joystick", Chromium: "Generic USB Joystick (Vendor:
// 0079 Product: 0006)") and lists its axes in the device's order: the stick
// first, a d-pad that is a hat last, as its two last axes.

#include <string>

// SDL 2's mapping line ("GUID,name,controls") for the pad that SDL calls
// `name`, whose GUID is `guid` (32 hexadecimal digits) and which has `axes`
// axes.
std::string browserPadMapping(const std::string& guid, const std::string& name, int axes);
