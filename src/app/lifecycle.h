#pragma once
// Start-up, the dispatch between title menu and games, and the way out.

#include <SDL.h>
#include <SDL_ttf.h>

#include "app/asset_report.h"

// The whole program: returns the process exit status.
int runGame();

void loadAssets();
void freeAssets();
SDL_Surface* loadImageFromMemory(const unsigned char* bytes, unsigned int length);
// Opens the font only when it is a regular file (or a link to one), found so
// without waiting: anything else is a missing font. *state, when asked for,
// also tells a file that is no font.
TTF_Font* openFont(const char* path, int points, AssetState* state = nullptr);
void quitToSystemMenu();

// Ends the program at once when asked to from outside, keeping the records:
// they are saved, everything is released and the program exits with status 0.
void leaveOnRequest();

// Keeps the records whatever else ends the program while it still runs code:
// a library that calls exit() (Xlib does when the display goes away, in the
// middle of whatever frame the game was drawing) and a window asked to
// close (the game plays on) both save a record the disk does not have yet.
void keepRecordsOnEveryEnd();

extern const char* const SYSTEM_MENU_DIR;
extern const char* const SYSTEM_MENU_PATH;
