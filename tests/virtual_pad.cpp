/*
 * Drives a virtual SDL2 joystick through function pointers fetched with dlsym, so SDL2's header
 * supplies types and constants while none of its functions is called by name. ready() has to
 * succeed first, because it fills the shared pointer table and starts the joystick subsystem.
 * plugIn() then attaches and opens a pad, press() and tilt() set its state, and pullOut() closes
 * and detaches it. The open handle marks the pad as plugged in; the instance id finds its device
 * again for detaching.
 */
#include "virtual_pad.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>

#include <cstring>

namespace {

struct Sdl2 {
    int (*initSubSystem)(Uint32);
    int (*attachVirtualEx)(const SDL_VirtualJoystickDesc*);
    int (*detachVirtual)(int);
    int (*numJoysticks)();
    SDL_JoystickID (*deviceInstanceId)(int);
    SDL_Joystick* (*open)(int);
    void (*close)(SDL_Joystick*);
    SDL_JoystickID (*instanceId)(SDL_Joystick*);
    int (*setVirtualButton)(SDL_Joystick*, int, Uint8);
    int (*setVirtualAxis)(SDL_Joystick*, int, Sint16);
    const char* (*getError)();
};

Sdl2 sdl2;
bool loaded = false;

template <class Function>
bool find(void* library, const char* name, Function* function) {
    *function = reinterpret_cast<Function>(dlsym(library, name));
    return *function != nullptr;
}

// After a success, later calls return at once; after a failure loaded stays false, so the next
// call tries again.
bool load(std::string* reason) {
    if (loaded) return true;
    // RTLD_LOCAL keeps SDL2's symbols out of the global scope, where many share their names with
    // SDL 1.2's.
    void* library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        *reason = std::string("no SDL2: ") + dlerror();
        return false;
    }
    loaded = find(library, "SDL_InitSubSystem", &sdl2.initSubSystem) &&
             find(library, "SDL_JoystickAttachVirtualEx", &sdl2.attachVirtualEx) &&
             find(library, "SDL_JoystickDetachVirtual", &sdl2.detachVirtual) &&
             find(library, "SDL_NumJoysticks", &sdl2.numJoysticks) &&
             find(library, "SDL_JoystickGetDeviceInstanceID", &sdl2.deviceInstanceId) &&
             find(library, "SDL_JoystickOpen", &sdl2.open) &&
             find(library, "SDL_JoystickClose", &sdl2.close) &&
             find(library, "SDL_JoystickInstanceID", &sdl2.instanceId) &&
             find(library, "SDL_JoystickSetVirtualButton", &sdl2.setVirtualButton) &&
             find(library, "SDL_JoystickSetVirtualAxis", &sdl2.setVirtualAxis) &&
             find(library, "SDL_GetError", &sdl2.getError);
    if (!loaded) *reason = "SDL2 has no virtual joysticks (2.24 or later is needed)";
    return loaded;
}

}  // namespace

bool VirtualPad::ready(std::string* reason) {
    if (!load(reason)) return false;
    if (sdl2.initSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) != 0) {
        *reason = std::string("SDL2's joysticks do not start: ") + sdl2.getError();
        return false;
    }
    return true;
}

bool VirtualPad::plugIn() {
    SDL_VirtualJoystickDesc desc;
    std::memset(&desc, 0, sizeof desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Sparkwire test pad";
    const int index = sdl2.attachVirtualEx(&desc);
    if (index < 0) return false;
    SDL_Joystick* stick = sdl2.open(index);
    if (stick == nullptr) return false;
    stick_ = stick;
    // A device index shifts as joysticks come and go, but the instance id stays with this pad.
    instance_ = sdl2.instanceId(stick);
    return true;
}

void VirtualPad::pullOut() {
    if (stick_ == nullptr) return;
    sdl2.close(static_cast<SDL_Joystick*>(stick_));
    stick_ = nullptr;
    // If the pad was at index 1 and the one at 0 has gone, it now sits at 0, so the id is looked
    // up afresh.
    for (int index = 0; index < sdl2.numJoysticks(); ++index) {
        if (sdl2.deviceInstanceId(index) == instance_) {
            sdl2.detachVirtual(index);
            break;
        }
    }
}

void VirtualPad::press(int button, bool down) {
    if (stick_ != nullptr)
        sdl2.setVirtualButton(static_cast<SDL_Joystick*>(stick_), button, down ? 1 : 0);
}

// The cast keeps 16 bits, so value has to lie within -32768 to 32767.
void VirtualPad::tilt(int axis, int value) {
    if (stick_ != nullptr)
        sdl2.setVirtualAxis(static_cast<SDL_Joystick*>(stick_), axis, Sint16(value));
}
