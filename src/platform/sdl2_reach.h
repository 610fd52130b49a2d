#pragma once
// SDL 2 beneath the compatibility layer, reached for the few things the
// layer does not pass on to a program of SDL 1.2: the window's refresh rate,
// a window that may be resized, pads plugged in later, SDL 2's game
// controller events, and mappings for a browser's pads that have none. This
// is the one place the game reaches SDL 2 from; every other file asks it.
//
// SDL 2's declarations are written here by hand, the few the game needs: the
// game is compiled against SDL 1.2's headers, whose names (SDL_Event,
// SDL_Joystick, SDL_Init and the rest) SDL 2's headers declare again
// differently, and a build of the game alone has no SDL 2 headers to hand (on
// a desktop they are only the tests' need; in a web build they exist once its
// SDL 2 has been built, while the game compiles meanwhile). Each is laid out
// as SDL 2's header has it.

#include <cstdint>

struct Sdl2Window;
struct Sdl2Renderer;
struct Sdl2Joystick;

struct Sdl2DisplayMode {
    uint32_t format;
    int w;
    int h;
    int refreshRate;
    void* driverData;
};

struct Sdl2Guid {
    unsigned char data[16];
};

constexpr uint32_t SDL2_INIT_GAMECONTROLLER = 0x00002000;

// SDL 2's functions that the game calls, each null where SDL 2 has none of
// its name, and all of them null where the game runs on no SDL 2 (the
// classic SDL 1.2, the console's own).
struct Sdl2Functions {
    int (*numJoysticks)();
    uint32_t (*wasInit)(uint32_t flags);
    int (*initSubSystem)(uint32_t flags);
    int (*isGameController)(int index);
    const char* (*joystickNameForIndex)(int index);
    Sdl2Guid (*joystickGetDeviceGuid)(int index);
    Sdl2Joystick* (*joystickOpen)(int index);
    int (*joystickNumAxes)(Sdl2Joystick* pad);
    void (*joystickClose)(Sdl2Joystick* pad);
    int (*gameControllerAddMapping)(const char* mapping);
    int (*getWindowDisplayMode)(Sdl2Window* window, Sdl2DisplayMode* mode);
    void (*setWindowResizable)(Sdl2Window* window, int resizable);
    void (*setWindowMinimumSize)(Sdl2Window* window, int width, int height);
    Sdl2Renderer* (*getRenderer)(Sdl2Window* window);
    int (*renderSetIntegerScale)(Sdl2Renderer* renderer, int enable);
};

// Looked up once, the first time they are asked for (SDL must have started).
const Sdl2Functions& sdl2();

// The layer's SDL 2 window, or null: none is open, there is no layer, or the
// game runs in a web page, whose canvas the page sizes and which the browser
// paints at its own pace, so that the game asks nothing of it.
Sdl2Window* sdl2Window();

// --- where the build finds them (sdl2_reach_desktop.cpp, sdl2_reach_browser.cpp)

// SDL 2's function of that name, or null.
void* findSdl2Function(const char* name);
