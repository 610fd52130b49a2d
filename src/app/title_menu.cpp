#include "app/title_menu.h"

#include "core/game_modes.h"
#include "core/game_state.h"
#include "gfx/blit.h"
#include "input/input.h"
#include "platform/platform.h"
#include "sound/sound.h"

namespace {

struct Point {
    int x, y;
};

// Each entry is marked by a lit lamp drawn over the unlit lamp on either side.
constexpr Point LAMP_POINTS[3][2] = {
    {{121, 158}, {185, 158}},
    {{84, 174}, {233, 174}},
    {{121, 195}, {185, 195}},
};
// Covers all six lamps; restored from the title picture before a lamp moves.
constexpr SDL_Rect LAMP_AREA = {83, 157, 170, 57};
// The dark slot of the mode entry, redrawn every pass with the mode's name.
constexpr SDL_Rect MODE_NAME_AREA = {166, 178, 52, 13};
constexpr Point MODE_NAME_POINT = {168, 176};

void restoreFromTitle(const SDL_Rect& area) {
    blitRegion(game.imgTitle, area.x, area.y, game.screen, area.x, area.y, area.w, area.h);
}

void drawLamps(int entry) {
    for (const Point& lamp : LAMP_POINTS[entry])
        blitRegion(game.imgMenuCursor, 0, 0, game.screen, lamp.x, lamp.y, MENU_CURSOR_SIZE,
                   MENU_CURSOR_SIZE);
}

}  // namespace

int titleMenu() {
    blitRegion(game.imgTitle, 0, 0, game.screen, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    int& menuEntry = game.menuEntry;
    menuEntry = MENU_START;
    int drawnEntry = MENU_START;
    bool running = true;
    drawLamps(menuEntry);
    game.shownScreen = SCREEN_TITLE;

    while (running) {
        pollInput();
        if (drawnEntry != menuEntry) {
            restoreFromTitle(LAMP_AREA);
            drawLamps(menuEntry);
            drawnEntry = menuEntry;
        }

        // One action per opening of the repeat gate, the first that applies.
        if (ticksPassed(platformTicks(), game.lastInputTicks, INPUT_REPEAT_MS)) {
            if (buttonHeld(BTN_DOWN)) {
                menuEntry = menuEntry == MENU_EXIT ? MENU_START : menuEntry + 1;
            } else if (buttonHeld(BTN_UP)) {
                menuEntry = menuEntry == MENU_START ? MENU_EXIT : menuEntry - 1;
            } else if (buttonHeld(BTN_ROTATE_CW) && menuEntry != MENU_MODE) {
                running = false;
            } else if (buttonHeld(BTN_RIGHT) && menuEntry == MENU_MODE &&
                       game.menuMode < MODE_COUNT - 1) {
                ++game.menuMode;
            } else if (buttonHeld(BTN_LEFT) && menuEntry == MENU_MODE && game.menuMode > 0) {
                --game.menuMode;
            } else {
                applyVolumeKeys();
            }
            game.lastInputTicks = platformTicks();
        }

        restoreFromTitle(MODE_NAME_AREA);
        drawText(game.screen, MODE_NAME_POINT.x, MODE_NAME_POINT.y, GAME_MODES[game.menuMode].name,
                 game.textColor, game.fontLarge);
        platformFlip(game.screen);
    }
    return menuEntry;
}
