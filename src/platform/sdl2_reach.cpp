#include "platform/sdl2_reach.h"

namespace {

template <class Function>
void find(Function*& function, const char* name) {
    function = reinterpret_cast<Function*>(findSdl2Function(name));
}

Sdl2Functions lookUpAll() {
    Sdl2Functions f = {};
    find(f.numJoysticks, "SDL_NumJoysticks");
    find(f.wasInit, "SDL_WasInit");
    find(f.initSubSystem, "SDL_InitSubSystem");
    find(f.isGameController, "SDL_IsGameController");
    find(f.joystickNameForIndex, "SDL_JoystickNameForIndex");
    find(f.joystickGetDeviceGuid, "SDL_JoystickGetDeviceGUID");
    find(f.joystickOpen, "SDL_JoystickOpen");
    find(f.joystickNumAxes, "SDL_JoystickNumAxes");
    find(f.joystickClose, "SDL_JoystickClose");
    find(f.gameControllerAddMapping, "SDL_GameControllerAddMapping");
    find(f.getWindowDisplayMode, "SDL_GetWindowDisplayMode");
    find(f.setWindowResizable, "SDL_SetWindowResizable");
    find(f.setWindowMinimumSize, "SDL_SetWindowMinimumSize");
    find(f.getRenderer, "SDL_GetRenderer");
    find(f.renderSetIntegerScale, "SDL_RenderSetIntegerScale");
    return f;
}

}  // namespace

const Sdl2Functions& sdl2() {
    static const Sdl2Functions functions = lookUpAll();
    return functions;
}
