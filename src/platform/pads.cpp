#include "platform/pads.h"

#include <cstdlib>
#include <deque>

#include "platform/bindings.h"
#include "platform/pad_mappings.h"
#include "platform/sdl2_reach.h"

namespace {

PadLayout realLayout = PAD_LAYOUT_CONSOLE;
bool realLayoutKnown = false;

// sdl12-compat calls itself 1.2.50 and later; the classic library ended at
// 1.2.15.
bool onCompatibilityLayer() {
    const SDL_version* linked = SDL_Linked_Version();
    return linked != nullptr && linked->major == 1 && linked->minor == 2 && linked->patch >= 50;
}

// The layer reads its setting as a number, as here.
PadLayout detectLayout() {
    const char* setting = std::getenv("SDL12COMPAT_USE_GAME_CONTROLLERS");
    const bool standard = onCompatibilityLayer() && setting != nullptr && std::atoi(setting) != 0;
    return standard ? PAD_LAYOUT_SDL2_CONTROLLER : PAD_LAYOUT_CONSOLE;
}

// sdl12-compat lists the pads once, when the joystick subsystem starts, and
// passes on no news of a pad plugged in later. SDL2 beneath it notices, so
// its count of devices is watched: when it changes, the subsystem is started
// again and the new list opened. (A pad pulled out has its buttons and axes
// let go by SDL2 itself, and those events come through the layer.)
int knownDevices = 0;

// The layer presents pads as SDL2's game controllers, but does not start
// SDL2's game controller subsystem, whose watch on SDL2's events turns a
// pad's buttons and axes into a controller's: without it no press of a pad
// reaches the game. It is started here, once, unless something else has.
void startControllerEvents() {
    const Sdl2Functions& f = sdl2();
    if (f.wasInit == nullptr || f.initSubSystem == nullptr || f.wasInit(SDL2_INIT_GAMECONTROLLER) != 0)
        return;
    f.initSubSystem(SDL2_INIT_GAMECONTROLLER);
}

// What a pad already holds as it is opened, as the events that would have
// pressed it: SDL sends only changes from then on. A browser makes a pad
// known to a page only when one of its buttons is pressed, so that first
// press is the player's and must count.
std::deque<SDL_Event> heldAtOpen;

void noteHeldAtOpen(SDL_Joystick* pad, int which) {
    for (int button = 0; button < SDL_JoystickNumButtons(pad); ++button)
        if (SDL_JoystickGetButton(pad, button) != 0)
            heldAtOpen.push_back(padButtonEvent(which, button, true));
    for (int axis = 0; axis < SDL_JoystickNumAxes(pad); ++axis) {
        const Sint16 value = SDL_JoystickGetAxis(pad, axis);
        if (value != 0) heldAtOpen.push_back(padAxisEvent(which, axis, value));
    }
}

void restartPads() {
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    SDL_InitSubSystem(SDL_INIT_JOYSTICK);
}

bool lookAtPads() {
    if (sdl2().numJoysticks == nullptr || sdl2().numJoysticks() == knownDevices) return false;
    mapPadsWithoutMappings();
    restartPads();
    openPads();
    return true;
}

}  // namespace

void preparePads() {
    setenv("SDL12COMPAT_USE_GAME_CONTROLLERS", "1", 0);
    setenv("SDL_GAMECONTROLLER_USE_BUTTON_LABELS", "0", 0);
}

void openPads() {
    realLayout = detectLayout();
    realLayoutKnown = true;
    if (realLayout == PAD_LAYOUT_SDL2_CONTROLLER) startControllerEvents();
    // Pads SDL 2 could not read as game controllers, now with mappings of
    // their own.
    if (mapPadsWithoutMappings()) restartPads();
    heldAtOpen.clear();
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        SDL_Joystick* pad = SDL_JoystickOpen(index);
        if (pad != nullptr) noteHeldAtOpen(pad, index);
    }
    if (sdl2().numJoysticks != nullptr) knownDevices = sdl2().numJoysticks();
}

PadLayout padLayout(int which) {
    if (platformIsVirtual() && !virtualPassesRealEvents()) return virtualPadLayout(which);
    if (!realLayoutKnown) {
        realLayout = detectLayout();
        realLayoutKnown = true;
    }
    return realLayout;
}

bool padConnectionsChanged() { return lookAtPads(); }

bool takeHeldAtOpen(SDL_Event* event) {
    if (heldAtOpen.empty()) return false;
    *event = heldAtOpen.front();
    heldAtOpen.pop_front();
    return true;
}

SDL_Event padButtonEvent(int which, int button, bool down) {
    SDL_Event event = {};
    event.type = down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
    event.jbutton.type = event.type;
    event.jbutton.which = Uint8(which);
    event.jbutton.button = Uint8(button);
    event.jbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    return event;
}

SDL_Event padAxisEvent(int which, int axis, int value) {
    SDL_Event event = {};
    event.type = SDL_JOYAXISMOTION;
    event.jaxis.type = event.type;
    event.jaxis.which = Uint8(which);
    event.jaxis.axis = Uint8(axis);
    event.jaxis.value = Sint16(value);
    return event;
}
