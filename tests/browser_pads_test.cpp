// The mappings the game gives SDL 2 for a browser's pads without the
// browser's standard layout: the known layout of its kind, found by the USB
// vendor and product in either browser's way of naming a pad, and for every
// such pad its stick and its hat.

#include <gtest/gtest.h>

#include <string>

#include "platform/browser_pads.h"

namespace {

const std::string GUID = "00001234000000000000000000000000";
const std::string STICK_AND_HAT = "leftx:a0,lefty:a1,dpleft:-a6,dpright:+a6,dpup:-a7,dpdown:+a7";
const std::string GENERIC_PAD_BUTTONS =
    "a:b2,b:b1,x:b3,y:b0,leftshoulder:b4,rightshoulder:b5,lefttrigger:b6,righttrigger:b7,"
    "back:b8,start:b9,leftstick:b10,rightstick:b11";

struct MappingCase {
    const char* what;
    const char* name;
    int axes;
    std::string controls;
};

const MappingCase CASES[] = {
    {"the generic USB pad as Firefox names it", "0079-0006-Generic USB Joystick", 8,
     STICK_AND_HAT + "," + GENERIC_PAD_BUTTONS},
    {"the generic USB pad as Chromium names it", "Generic USB Joystick (Vendor: 0079 Product: 0006)", 8,
     STICK_AND_HAT + "," + GENERIC_PAD_BUTTONS},
    {"a pad of another kind: its stick and hat only", "1234-abcd-Some Pad", 8, STICK_AND_HAT},
    {"a name without vendor or product", "Some Pad", 8, STICK_AND_HAT},
    {"a vendor and product that are not hexadecimal", "00x9-0006-Generic USB Joystick", 8, STICK_AND_HAT},
    {"the hat as the last two of six axes", "1234-abcd-Some Pad", 6,
     "leftx:a0,lefty:a1,dpleft:-a4,dpright:+a4,dpup:-a5,dpdown:+a5"},
    {"two axes: the stick alone", "1234-abcd-Some Pad", 2, "leftx:a0,lefty:a1"},
    {"three axes: no telling a hat from the stick", "1234-abcd-Some Pad", 3, "leftx:a0,lefty:a1"},
    {"the generic USB pad without axes enough for a hat", "0079-0006-Generic USB Joystick", 2,
     "leftx:a0,lefty:a1," + GENERIC_PAD_BUTTONS},
};

TEST(BrowserPads, EachPadGetsItsStickItsHatAndTheButtonsOfAKnownKind) {
    for (const MappingCase& c : CASES) {
        EXPECT_EQ(browserPadMapping(GUID, c.name, c.axes), GUID + "," + c.name + "," + c.controls + ",")
            << c.what;
    }
}

TEST(BrowserPads, ACommaInTheNameDoesNotEndIt) {
    EXPECT_EQ(browserPadMapping(GUID, "Pad, the second", 2), GUID + ",Pad  the second,leftx:a0,lefty:a1,");
}

}  // namespace
