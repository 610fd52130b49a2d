/*
 * Gives SDL 2 a mapping for each listed pad it does not already take as a game controller, built
 * from the pad's GUID, name and number of axes.
 */
#include <string>

#include "platform/browser_pads.h"
#include "platform/pad_mappings.h"
#include "platform/sdl2_reach.h"

namespace {

std::string guidText(const Sdl2Guid& guid) {
    std::string hex;
    for (unsigned char byte : guid.data) {
        // The high half goes first, so 0x79 becomes "79".
        hex += "0123456789abcdef"[byte >> 4];
        hex += "0123456789abcdef"[byte & 15];
    }
    return hex;
}

}  // namespace

bool mapPadsWithoutMappings() {
    const Sdl2Functions& f = sdl2();
    if (f.isGameController == nullptr || f.joystickNameForIndex == nullptr ||
        f.joystickGetDeviceGuid == nullptr || f.joystickOpen == nullptr ||
        f.joystickNumAxes == nullptr || f.joystickClose == nullptr ||
        f.gameControllerAddMapping == nullptr || f.numJoysticks == nullptr)
        return false;
    bool added = false;
    for (int index = 0; index < f.numJoysticks(); ++index) {
        // Pads mapped by an earlier call are skipped here, so a repeated call does not ask for
        // another restart.
        if (f.isGameController(index) != 0) continue;
        const std::string guid = guidText(f.joystickGetDeviceGuid(index));
        // The axes can only be counted while the pad is open.
        Sdl2Joystick* pad = f.joystickOpen(index);
        if (pad == nullptr) continue;
        const char* name = f.joystickNameForIndex(index);
        const std::string line = browserPadMapping(guid, name != nullptr ? name : "", f.joystickNumAxes(pad));
        f.joystickClose(pad);
        if (f.gameControllerAddMapping(line.c_str()) >= 0) added = true;
    }
    return added;
}
