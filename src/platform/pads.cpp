#include "platform/pads.h"

#include <cstdlib>
#include <deque>
#include <string>

#include "platform/browser_pads.h"
#include "platform/platform.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

namespace {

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

PadLayout virtualLayouts[256];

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

// A function of SDL 2 beneath the layer, by name, or null where there is
// none (the classic SDL 1.2). In a web page SDL 2 is linked into the
// program, and the layer's table of its functions has them; elsewhere SDL 2
// is the library the layer loaded.
#ifdef __EMSCRIPTEN__
extern "C" void* SDL12COMPAT_LinkedSDL2Function(const char* name);

void* sdl2Function(const char* name) { return SDL12COMPAT_LinkedSDL2Function(name); }
#else
void* sdl2Function(const char* name) {
    // The handle stays open: the layer holds the library for the whole run.
    static void* sdl2 = dlopen("libSDL2-2.0.so.0", RTLD_LAZY | RTLD_NOLOAD);
    return sdl2 != nullptr ? dlsym(sdl2, name) : nullptr;
}
#endif

// sdl12-compat lists the pads once, when the joystick subsystem starts, and
// passes on no news of a pad plugged in later. SDL2 beneath it notices, so
// its count of devices is watched: when it changes, the subsystem is started
// again and the new list opened. (A pad pulled out has its buttons and axes
// let go by SDL2 itself, and those events come through the layer.)
using CountDevices = int (*)();
int knownDevices = 0;

CountDevices sdl2CountDevices() {
    static CountDevices count = reinterpret_cast<CountDevices>(sdl2Function("SDL_NumJoysticks"));
    return count;
}

// The layer presents pads as SDL2's game controllers, but does not start
// SDL2's game controller subsystem, whose watch on SDL2's events turns a
// pad's buttons and axes into a controller's: without it no press of a pad
// reaches the game. It is started here, once, unless something else has.
constexpr Uint32 SDL2_INIT_GAMECONTROLLER = 0x00002000;

void startControllerEvents() {
    auto wasInit = reinterpret_cast<Uint32 (*)(Uint32)>(sdl2Function("SDL_WasInit"));
    auto initSubSystem = reinterpret_cast<int (*)(Uint32)>(sdl2Function("SDL_InitSubSystem"));
    if (wasInit == nullptr || initSubSystem == nullptr || wasInit(SDL2_INIT_GAMECONTROLLER) != 0) return;
    initSubSystem(SDL2_INIT_GAMECONTROLLER);
}

#ifdef __EMSCRIPTEN__
struct Sdl2Guid {
    unsigned char data[16];
};

// Gives SDL 2 a mapping of the game's (platform/browser_pads.h) for every
// pad it lists but does not read as a game controller: a browser's pad
// without the browser's standard layout. True when it gave any; the layer's
// list of pads is then made anew to take them in.
bool mapBrowserPads() {
    auto isController = reinterpret_cast<int (*)(int)>(sdl2Function("SDL_IsGameController"));
    auto nameOf = reinterpret_cast<const char* (*)(int)>(sdl2Function("SDL_JoystickNameForIndex"));
    auto guidOf = reinterpret_cast<Sdl2Guid (*)(int)>(sdl2Function("SDL_JoystickGetDeviceGUID"));
    auto open = reinterpret_cast<void* (*)(int)>(sdl2Function("SDL_JoystickOpen"));
    auto countAxes = reinterpret_cast<int (*)(void*)>(sdl2Function("SDL_JoystickNumAxes"));
    auto close = reinterpret_cast<void (*)(void*)>(sdl2Function("SDL_JoystickClose"));
    auto addMapping = reinterpret_cast<int (*)(const char*)>(sdl2Function("SDL_GameControllerAddMapping"));
    if (isController == nullptr || nameOf == nullptr || guidOf == nullptr || open == nullptr ||
        countAxes == nullptr || close == nullptr || addMapping == nullptr || sdl2CountDevices() == nullptr)
        return false;
    bool added = false;
    for (int index = 0; index < sdl2CountDevices()(); ++index) {
        if (isController(index) != 0) continue;
        const Sdl2Guid guid = guidOf(index);
        std::string hex;
        for (unsigned char byte : guid.data) {
            hex += "0123456789abcdef"[byte >> 4];
            hex += "0123456789abcdef"[byte & 15];
        }
        void* pad = open(index);
        if (pad == nullptr) continue;
        const char* name = nameOf(index);
        const std::string line = browserPadMapping(hex, name != nullptr ? name : "", countAxes(pad));
        close(pad);
        if (addMapping(line.c_str()) >= 0) added = true;
    }
    return added;
}
#else
// Elsewhere SDL 2 has its own mappings for the pads it knows.
bool mapBrowserPads() { return false; }
#endif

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
    if (sdl2CountDevices() == nullptr || sdl2CountDevices()() == knownDevices) return false;
    mapBrowserPads();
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
    if (mapBrowserPads()) restartPads();
    heldAtOpen.clear();
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        SDL_Joystick* pad = SDL_JoystickOpen(index);
        if (pad != nullptr) noteHeldAtOpen(pad, index);
    }
    if (sdl2CountDevices() != nullptr) knownDevices = sdl2CountDevices()();
}

PadLayout padLayout(int which) {
    if (platformIsVirtual() && !virtualPassesRealEvents()) return virtualLayouts[which & 0xff];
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

void makePadConnectionsEvent(SDL_Event* event) {
    *event = SDL_Event{};
    event->type = SDL_USEREVENT;
    event->user.type = SDL_USEREVENT;
    event->user.code = PAD_EVENT_CONNECTIONS_CHANGED;
}

void setVirtualPadLayout(int which, PadLayout layout) { virtualLayouts[which & 0xff] = layout; }

void schedulePadButton(Uint32 atMs, int which, int button, bool down) {
    scheduleEvent(atMs, padButtonEvent(which, button, down));
}

void schedulePadAxis(Uint32 atMs, int which, int axis, int value) {
    scheduleEvent(atMs, padAxisEvent(which, axis, value));
}

bool schedulePadControl(Uint32 atMs, int which, PadControl control, bool down) {
    PadControlPlace place;
    if (!padControlPlace(padLayout(which), control, &place)) return false;
    if (place.isAxis)
        schedulePadAxis(atMs, which, place.index, down ? place.direction * 32767 : 0);
    else
        schedulePadButton(atMs, which, place.index, down);
    return true;
}

void schedulePadConnectionsChanged(Uint32 atMs) {
    SDL_Event event;
    makePadConnectionsEvent(&event);
    scheduleEvent(atMs, event);
}

void resetVirtualPadLayouts() {
    for (PadLayout& layout : virtualLayouts) layout = PAD_LAYOUT_CONSOLE;
    virtualLayouts[VIRTUAL_STANDARD_PAD] = PAD_LAYOUT_SDL2_CONTROLLER;
}
