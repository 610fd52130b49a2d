#include "platform/pads.h"

#include <cstdlib>
#include <deque>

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

#ifdef SPARKWIRE_BROWSER_SDL

constexpr PadLayout DETECTED_LAYOUT = PAD_LAYOUT_BROWSER_STANDARD;

// Browsers offer four gamepad slots; a few more cost nothing.
constexpr int BROWSER_PAD_SLOTS = 8;
SDL_Joystick* openedPads[BROWSER_PAD_SLOTS] = {};

// The page tells when the browser said a pad came or went
// (web/shims/pads.js): the pads are looked at then, at once, while the button
// that made a new pad known is most likely still down. Otherwise only every
// so many reads of the event queue, in case a browser says nothing: the
// game's loops read it thousands of times a second.
extern "C" int sparkwire_pads_changed();
constexpr int POLLS_BETWEEN_LOOKS = 256;
int pollsSinceLook = 0;

PadLayout detectLayout() { return DETECTED_LAYOUT; }

// What a pad already holds as it is opened, as the events that would have
// pressed it: the browser's SDL sends only changes from then on, and a
// browser makes a pad known to a page only when one of its buttons is
// pressed, so that first press is the player's and must count.
std::deque<SDL_Event> heldAtOpen;

void noteHeldAtOpen(SDL_Joystick* pad, int slot) {
    for (int button = 0; button < SDL_JoystickNumButtons(pad); ++button)
        if (SDL_JoystickGetButton(pad, button) != 0)
            heldAtOpen.push_back(padButtonEvent(slot, button, true));
    for (int axis = 0; axis < SDL_JoystickNumAxes(pad); ++axis) {
        const Sint16 value = SDL_JoystickGetAxis(pad, axis);
        if (value != 0) heldAtOpen.push_back(padAxisEvent(slot, axis, value));
    }
}

// emscripten's SDL lists a slot's pad while the browser has one there, and
// sends a pad's events once it is opened. It sends no release when a pad is
// pulled out, and while a pulled-out pad stays open it stops reading every
// other pad, so pads that went are closed here at once.
bool lookAtPads() {
    bool changed = false;
    for (int slot = 0; slot < BROWSER_PAD_SLOTS; ++slot) {
        const bool present = SDL_JoystickName(slot) != nullptr;
        if (present && openedPads[slot] == nullptr) {
            openedPads[slot] = SDL_JoystickOpen(slot);
            if (openedPads[slot] == nullptr) continue;
            noteHeldAtOpen(openedPads[slot], slot);
            changed = true;
        } else if (!present && openedPads[slot] != nullptr) {
            SDL_JoystickClose(openedPads[slot]);
            openedPads[slot] = nullptr;
            changed = true;
        }
    }
    return changed;
}

#else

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
using CountDevices = int (*)();
CountDevices sdl2CountDevices = nullptr;
int knownDevices = 0;

#ifdef __EMSCRIPTEN__
// In a web page SDL 2 is linked into the program, not loaded: there is no
// library to look it up in, and a pad plugged in later is not noticed.
CountDevices findSdl2CountDevices() { return nullptr; }
#else
bool sdl2LookedUp = false;

CountDevices findSdl2CountDevices() {
    if (!sdl2LookedUp) {
        sdl2LookedUp = true;
        void* sdl2 = dlopen("libSDL2-2.0.so.0", RTLD_LAZY | RTLD_NOLOAD);
        if (sdl2 != nullptr)
            sdl2CountDevices = reinterpret_cast<CountDevices>(dlsym(sdl2, "SDL_NumJoysticks"));
        // The handle stays open: the layer holds the library for the whole run.
    }
    return sdl2CountDevices;
}
#endif

bool lookAtPads() {
    CountDevices countDevices = findSdl2CountDevices();
    if (countDevices == nullptr || countDevices() == knownDevices) return false;
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    SDL_InitSubSystem(SDL_INIT_JOYSTICK);
    openPads();
    return true;
}

#endif

}  // namespace

void preparePads() {
#ifndef SPARKWIRE_BROWSER_SDL
    setenv("SDL12COMPAT_USE_GAME_CONTROLLERS", "1", 0);
    setenv("SDL_GAMECONTROLLER_USE_BUTTON_LABELS", "0", 0);
#endif
}

void openPads() {
    realLayout = detectLayout();
    realLayoutKnown = true;
#ifdef SPARKWIRE_BROWSER_SDL
    lookAtPads();
#else
    for (int index = 0; index < SDL_NumJoysticks(); ++index) SDL_JoystickOpen(index);
    if (findSdl2CountDevices() != nullptr) knownDevices = sdl2CountDevices();
#endif
}

PadLayout padLayout(int which) {
    if (platformIsVirtual() && !virtualPassesRealEvents()) return virtualLayouts[which & 0xff];
    if (!realLayoutKnown) {
        realLayout = detectLayout();
        realLayoutKnown = true;
    }
    return realLayout;
}

bool padConnectionsChanged() {
#ifdef SPARKWIRE_BROWSER_SDL
    if (sparkwire_pads_changed() == 0 && ++pollsSinceLook < POLLS_BETWEEN_LOOKS) return false;
    pollsSinceLook = 0;
#endif
    return lookAtPads();
}

bool takeHeldAtOpen(SDL_Event* event) {
#ifdef SPARKWIRE_BROWSER_SDL
    if (heldAtOpen.empty()) return false;
    *event = heldAtOpen.front();
    heldAtOpen.pop_front();
    return true;
#else
    // sdl12-compat and SDL2 send what a pad holds as it is opened themselves.
    (void)event;
    return false;
#endif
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
