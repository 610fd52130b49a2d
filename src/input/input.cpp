#include "input/input.h"

#include "core/game_state.h"
#include "input/pads.h"
#include "platform/pads.h"
#include "platform/platform.h"
#include "platform/touch.h"

namespace {

struct ButtonMapping {
    int code;
    Button button;
};

// Keyboard keys on a desktop machine.
constexpr ButtonMapping KEY_MAP[] = {
    {SDLK_LEFT, BTN_LEFT},         {SDLK_UP, BTN_UP},
    {SDLK_DOWN, BTN_DOWN},         {SDLK_RIGHT, BTN_RIGHT},
    {SDLK_ESCAPE, BTN_QUIT},       {SDLK_SPACE, BTN_ROTATE_CW},
    {SDLK_RETURN, BTN_ROTATE_CCW}, {SDLK_LSHIFT, BTN_SCORES},
    {SDLK_LALT, BTN_VOLUME_UP},    {SDLK_RALT, BTN_VOLUME_DOWN},
};

// The console's controls as its joystick driver numbers them. The diagonal
// stick positions (1, 3, 5, 7) and the A button (12) do nothing.
constexpr ButtonMapping JOY_MAP[] = {
    {0, BTN_UP},          {2, BTN_LEFT},       {4, BTN_DOWN},         {6, BTN_RIGHT},
    {8, BTN_PAUSE},       {9, BTN_SCORES},     {10, BTN_MUSIC_OFF},   {11, BTN_MUSIC_ON},
    {13, BTN_ROTATE_CCW}, {14, BTN_ROTATE_CW}, {15, BTN_QUIT},        {16, BTN_VOLUME_UP},
    {17, BTN_VOLUME_DOWN},
};

template <size_t N>
Button findMapping(const ButtonMapping (&table)[N], int code) {
    for (const ButtonMapping& mapping : table)
        if (mapping.code == code) return mapping.button;
    return BUTTON_COUNT;
}

// A joystick's button, in the numbering of its layout.
void mapJoystickButton(int which, int button, int state) {
    const PadLayout layout = padLayout(which);
    if (layout == PAD_LAYOUT_CONSOLE)
        mapJoyButton(button, state);
    else
        mapPadButton(layout, button, state);
}

void mapJoystickAxis(int which, int axis, int value) {
    const PadLayout layout = padLayout(which);
    if (layout != PAD_LAYOUT_CONSOLE) mapPadAxis(layout, which, axis, value);
}

// A key or a touch button has the last word on its button: what a pad held
// or pressed there is forgotten.
void setButtonLevel(int button, int state) {
    game.buttons[button] = state;
    game.padHeld[button] = 0;
    game.padPresses[button] = PadPress{};
}

// The web page's touch buttons press the game's buttons themselves.
void mapTouch(int button, int state) {
    if (button < 0 || button >= BUTTON_COUNT) return;
    setButtonLevel(button, state);
}

void applySdlEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN: mapKey(event.key.keysym.sym, 1); break;
        case SDL_KEYUP: mapKey(event.key.keysym.sym, 0); break;
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP:
            mapJoystickButton(event.jbutton.which, event.jbutton.button,
                              event.type == SDL_JOYBUTTONDOWN ? 1 : 0);
            break;
        case SDL_JOYAXISMOTION: mapJoystickAxis(event.jaxis.which, event.jaxis.axis, event.jaxis.value); break;
        default: break;  // the window's close button included
    }
}

// Pause, the score board, leave and the music buttons: a finger resting on
// one is one press. Held like a key, the pause would close at the pause's
// next look at the button and open again at the game's.
bool onePressPerTouch(int button) {
    return button == BTN_PAUSE || button == BTN_SCORES || button == BTN_QUIT ||
           button == BTN_MUSIC_OFF || button == BTN_MUSIC_ON;
}

}  // namespace

void mapKey(int keySymbol, int state) {
    const Button button = findMapping(KEY_MAP, keySymbol);
    if (button == BUTTON_COUNT) return;
    setButtonLevel(button, state);
}

void mapJoyButton(int button, int state) {
    setButtonFromPad(findMapping(JOY_MAP, button & 0xff), state);
}

void pollInput() {
    // What the loops looked at since the last reading lets taps go.
    for (int button = 0; button < BUTTON_COUNT; ++button) {
        const bool looked = game.buttonsRead[button] != 0;
        notePadPressRead(Button(button), looked);
        if (!looked) continue;
        game.buttonsRead[button] = 0;
        touchButtonRead(button, onePressPerTouch(button));
    }
    PlatformEvent event;
    while (platformPollEvent(&event)) {
        switch (event.kind) {
            case PLATFORM_EVENT_SDL: applySdlEvent(event.sdl); break;
            case PLATFORM_EVENT_PADS_CHANGED: releasePads(); break;
            case PLATFORM_EVENT_TOUCH_PRESS: mapTouch(event.button, 1); break;
            case PLATFORM_EVENT_TOUCH_RELEASE: mapTouch(event.button, 0); break;
        }
    }
}

void delayMs(Uint32 ms) {
    Uint32 start = platformTicks();
    while (Uint32(platformTicks() - start) < ms) {
    }
}

void waitOrSkip(Uint32 ms) {
    // The first half second cannot be skipped, so a button still held from
    // the last screen does not sweep the message away unseen.
    constexpr Uint32 UNSKIPPABLE_MS = 500;
    Uint32 start = platformTicks();
    bool running = true;
    while (running) {
        if (ticksPassed(platformTicks(), start, ms)) running = false;
        pollInput();
        if (ticksPassed(platformTicks(), start, UNSKIPPABLE_MS) && buttonHeld(BTN_ROTATE_CW))
            running = false;
    }
}
