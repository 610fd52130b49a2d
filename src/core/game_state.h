#pragma once
// The one record that holds everything the game knows: assets, the board, the
// counters, the timers and the records. It lives for the whole run; every
// member starts at zero except the volume (full) and the text colour (white).

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <cstdint>

#include "core/board_geometry.h"
#include "core/buttons.h"
#include "core/game_modes.h"
#include "core/record_index.h"

struct GameState {
    // The display surface; owned by SDL.
    SDL_Surface* screen = nullptr;

    // The seven pictures, converted to the display format at start-up.
    SDL_Surface* imgBoard = nullptr;
    SDL_Surface* imgTitle = nullptr;
    SDL_Surface* imgTiles = nullptr;
    SDL_Surface* imgRotate = nullptr;
    SDL_Surface* imgBanners = nullptr;
    SDL_Surface* imgMenuCursor = nullptr;
    SDL_Surface* imgScoreBoard = nullptr;

    TTF_Font* fontLarge = nullptr;
    TTF_Font* fontSmall = nullptr;

    Mix_Chunk* sndSelect = nullptr;
    Mix_Chunk* sndLose = nullptr;
    Mix_Chunk* sndWin = nullptr;
    Mix_Chunk* sndRotate = nullptr;
    Mix_Chunk* sndClosed = nullptr;
    Mix_Chunk* sndMusic = nullptr;

    // Held levels of the logical buttons; only the first BUTTON_COUNT are written.
    int32_t buttons[BUTTON_TABLE_SIZE] = {};
    // 1 where a pad's press was the last word on a button, so that pads
    // coming or going let go of what they held and nothing else.
    int32_t padHeld[BUTTON_TABLE_SIZE] = {};
    // Where each pad's stick and triggers last pointed, per axis: -1, 0 or 1.
    // A stick moving within one zone writes nothing.
    int32_t padAxisZones[PAD_SLOTS][PAD_AXIS_SLOTS] = {};
    // 1 where one of the game's loops has looked at the button (buttonHeld)
    // since the input was last read: a tap on the web page's touch buttons
    // or on a standard pad is held until a loop has looked at it.
    int32_t buttonsRead[BUTTON_TABLE_SIZE] = {};
    // Each button's press by a standard pad, until a loop has looked at it.
    PadPress padPresses[BUTTON_TABLE_SIZE] = {};
    // Times one of the game's loops found each button down when it looked:
    // whatever presses a button from outside (a browser test, a tool) can
    // hold it until the game has seen it, and no longer.
    uint32_t buttonDownReadings[BUTTON_TABLE_SIZE] = {};

    // What the screen shows (SCREEN_...), and the title menu's lit entry
    // while the menu is up: what a page or a tool says the game is doing.
    int32_t shownScreen = 0;
    int32_t menuEntry = 0;

    int32_t score = 0;
    int32_t level = 0;
    int32_t bulbsToGo = 0;
    int32_t energy = 0;          // 0..ENERGY_MAX
    Uint32 energyTicks = 0;      // tick time of the last drain step
    int32_t gameMode = 0;        // mode of the running game
    int32_t menuMode = 0;        // mode shown in the title menu
    int32_t musicOn = 0;
    int32_t volume = MIX_MAX_VOLUME;
    SDL_Color textColor = {255, 255, 255, 0};
    int32_t cursorColumn = 0;
    int32_t cursorRow = 0;
    int32_t circuitPending = 0;  // raised by drawing a closed cell
    int32_t dropOffsetX = 0;     // pixel offsets of the Arcade falling tile
    int32_t dropOffsetY = 0;
    Uint32 lastInputTicks = 0;   // shared repeat gate of the menu and the cursor keys

    // The moving lock band.
    int32_t sweepColumn = 0;
    int32_t sweepRow = 0;
    int32_t sweptColumn = 0;
    int32_t sweptRow = 0;

    // Board: cells are [column][row].
    int32_t tileSides[TILE_KIND_COUNT][SIDE_COUNT] = {};
    int32_t bulbLit[BOARD_ROWS] = {};
    int32_t rowPowered[BOARD_ROWS] = {};
    int32_t plugEnabled[BOARD_ROWS] = {};
    int32_t board[BOARD_COLUMNS][BOARD_ROWS] = {};
    int32_t plugLinked[BOARD_COLUMNS][BOARD_ROWS] = {};
    int32_t bulbLinked[BOARD_COLUMNS][BOARD_ROWS] = {};
    int32_t lockedCells[BOARD_COLUMNS][BOARD_ROWS] = {};
    int32_t plugVisited[BOARD_COLUMNS][BOARD_ROWS] = {};
    int32_t bulbVisited[BOARD_COLUMNS][BOARD_ROWS] = {};

    // Best-ever records, [mode][record].
    int32_t highScores[MODE_COUNT][RECORD_COUNT] = {};
    // The records as this run last read them from the scores file or wrote
    // them there: a record above its entry here is not on disk yet.
    int32_t recordsOnDisk[MODE_COUNT][RECORD_COUNT] = {};
    // The records as they were last handed to the folder to keep aside.
    int32_t recordsKeptAside[MODE_COUNT][RECORD_COUNT] = {};
};

extern GameState game;

// Whether a button is held, as the game's loops ask when they decide what to
// do; the asking is noted (see buttonsRead).
inline bool buttonHeld(Button button) {
    game.buttonsRead[button] = 1;
    if (game.buttons[button] != 1) return false;
    ++game.buttonDownReadings[button];
    return true;
}

// What the screen shows, as held in shownScreen.
enum ShownScreen {
    SCREEN_STARTING = 0,  // nothing yet
    SCREEN_TITLE = 1,
    SCREEN_BOARD = 2,  // a game's playing screen
    SCREEN_PAUSE = 3,
    SCREEN_SCORE_BOARD = 4,
    SCREEN_BANNER = 5,  // stage clear or game over, over the last frame
};
