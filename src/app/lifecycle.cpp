#include "app/lifecycle.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "app/asset_report.h"
#include "app/title_menu.h"
#include "app/window_icon.h"
#include "board/tiles.h"
#include "core/game_modes.h"
#include "core/game_state.h"
#include "gfx/embedded_images.h"
#include "gfx/sprites.h"
#include "modes/arcade_game.h"
#include "modes/board_game.h"
#include "modes/shared_records.h"
#include "persist/high_scores.h"
#include "platform/pads.h"
#include "platform/platform.h"
#include "platform/sound_device.h"
#include "platform/window_resize.h"
#include "platform/write_failures.h"
#include "sound/sound.h"
#include "sound/game_sounds.h"
#include "sound/wav_file.h"

const char* const SYSTEM_MENU_DIR = "/usr/gp2x";
const char* const SYSTEM_MENU_PATH = "/usr/gp2x/gp2xmenu";

namespace {

const char* const FONT_PATH = "font.ttf";
constexpr int FONT_LARGE_POINTS = 12;
constexpr int FONT_SMALL_POINTS = 10;

// The sheets are not run-length encoded: sdl12-compat (1.2.60) drops
// SDL_RLEACCEL here, and sheets really encoded through SDL_ConvertSurface
// measured slower, a full board by 3.8% and a fully locked one by 193%.
void setTransparentColour(SDL_Surface* image) {
    if (image == nullptr) return;
    SDL_SetColorKey(image, SDL_SRCCOLORKEY,
                    SDL_MapRGB(image->format, TRANSPARENT_R, TRANSPARENT_G, TRANSPARENT_B));
}

void freeImage(SDL_Surface*& image) {
    if (image != nullptr) SDL_FreeSurface(image);
    image = nullptr;
}

void freeSound(Mix_Chunk*& chunk) {
    if (chunk != nullptr) Mix_FreeChunk(chunk);
    chunk = nullptr;
}

// Looked at, never opened: a pipe by this name would hold the open for ever,
// and a device may act on being opened.
bool isReadableRegularFile(const char* path) {
    struct stat info;
    return stat(path, &info) == 0 && S_ISREG(info.st_mode) && access(path, R_OK) == 0;
}

AssetState soundState(SoundLoad load) {
    switch (load) {
        case SoundLoad::Loaded: return AssetState::Ready;
        case SoundLoad::Missing: return AssetState::Missing;
        default: return AssetState::Unusable;
    }
}

void closeFont(TTF_Font*& font) {
    if (font != nullptr) TTF_CloseFont(font);
    font = nullptr;
}

using RecordTable = int32_t[MODE_COUNT][RECORD_COUNT];

bool recordsDiffer(const RecordTable& a, const RecordTable& b) {
    return std::memcmp(a, b, sizeof(RecordTable)) != 0;
}

void playRunningMode() {
    switch (runningMode().loop) {
        case PlayLoop::CursorOnFullBoard: playBoardGame(); break;
        case PlayLoop::FallingTiles: playArcadeGame(); break;
    }
}

}  // namespace

SDL_Surface* loadImageFromMemory(const unsigned char* bytes, unsigned int length) {
    SDL_RWops* stream = SDL_RWFromMem(const_cast<unsigned char*>(bytes), int(length));
    SDL_Surface* loaded = SDL_LoadBMP_RW(stream, 1);
    if (loaded == nullptr) return nullptr;
    SDL_Surface* converted = SDL_DisplayFormat(loaded);
    SDL_FreeSurface(loaded);
    return converted;
}

TTF_Font* openFont(const char* path, int points, AssetState* state) {
    TTF_Font* font = nullptr;
    AssetState result = AssetState::Missing;
    if (isReadableRegularFile(path)) {
        font = TTF_OpenFont(path, points);
        result = font != nullptr ? AssetState::Ready : AssetState::Unusable;
    }
    if (state != nullptr) *state = result;
    return font;
}

void loadAssets() {
    game.imgBoard = loadImageFromMemory(boardBmp, boardBmpSize);
    game.imgTitle = loadImageFromMemory(titleBmp, titleBmpSize);
    game.imgTiles = loadImageFromMemory(tilesBmp, tilesBmpSize);
    game.imgRotate = loadImageFromMemory(rotateBmp, rotateBmpSize);
    game.imgBanners = loadImageFromMemory(bannersBmp, bannersBmpSize);
    game.imgMenuCursor = loadImageFromMemory(menuCursorBmp, menuCursorBmpSize);
    game.imgScoreBoard = loadImageFromMemory(scoreBoardBmp, scoreBoardBmpSize);
    setTransparentColour(game.imgTiles);
    setTransparentColour(game.imgRotate);
    std::vector<AssetCheck> checks = {{FONT_PATH, AssetState::Missing}};
    game.fontLarge = openFont(FONT_PATH, FONT_LARGE_POINTS, &checks.back().state);
    game.fontSmall = openFont(FONT_PATH, FONT_SMALL_POINTS);
    std::vector<std::string> soundPaths;
    for (const GameSound& sound : GAME_SOUNDS) soundPaths.push_back(soundPath(sound));
    for (int i = 0; i < SOUND_COUNT; ++i) {
        SoundLoad load = SoundLoad::Missing;
        game.*GAME_SOUNDS[i].chunk = loadWav(soundPaths[i].c_str(), &load);
        checks.push_back({soundPaths[i].c_str(), soundState(load)});
    }
    reportAssets(checks);
}

void freeAssets() {
    freeImage(game.imgBoard);
    freeImage(game.imgTitle);
    freeImage(game.imgTiles);
    freeImage(game.imgRotate);
    freeImage(game.imgBanners);
    freeImage(game.imgMenuCursor);
    freeImage(game.imgScoreBoard);
    closeFont(game.fontLarge);
    closeFont(game.fontSmall);
    for (const GameSound& sound : GAME_SOUNDS) freeSound(game.*sound.chunk);
}

namespace {

// Runs inside exit(), before the libraries' own clean-up. That clean-up
// unloads SDL 2 from under the compatibility layer while SDL's sound thread
// would still be mixing through it, and the thread then jumps to nowhere:
// the sound is closed first. The display is left alone: it may be the very
// thing that is gone.
void keepRecordsAtExit() {
    saveUnsavedRecords();
    Mix_CloseAudio();
}

}  // namespace

void keepRecordsOnEveryEnd() {
    std::atexit(keepRecordsAtExit);
    watchCloseRequests(saveUnsavedRecords);
}

void leaveOnRequest() {
    saveSharedRecords();
    freeAssets();
    Mix_CloseAudio();
    SDL_Quit();
    std::exit(0);
}

void quitToSystemMenu() {
    freeAssets();
    Mix_CloseAudio();
    SDL_Quit();
    if (chdir(SYSTEM_MENU_DIR) != 0) {
        // Not on the console: the exec below fails too and the game just ends.
    }
    restoreWriteFailureSignals();
    execl(SYSTEM_MENU_PATH, SYSTEM_MENU_PATH, static_cast<char*>(nullptr));
}

int runGame() {
    // The records are read before anything else is touched.
    loadHighScores();
    game.lastInputTicks = platformTicks();
    for (int32_t& button : game.buttons) button = 0;

    prepareSdl();
    preparePads();
    SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK);
    if (displayDrawsNowhere()) {
        std::fputs("sparkwire: no display to show the game on (is DISPLAY set?)\n", stderr);
        SDL_Quit();
        return 1;
    }
    setWindowIcon();
    game.screen = SDL_SetVideoMode(SCREEN_WIDTH, SCREEN_HEIGHT, 16, 0);
    if (game.screen == nullptr) {
        SDL_Quit();
        return 1;  // no display: a failure, not a normal end
    }
    SDL_WM_SetCaption("Sparkwire", "Sparkwire");  // the window's title on a desktop
    letWindowResize(SCREEN_WIDTH, SCREEN_HEIGHT);
    openPads();
    SDL_ShowCursor(SDL_DISABLE);
    // Started on top of what runs: a second SDL_Init would, in a web page,
    // replace the first one's flags and turn the pads off.
    SDL_InitSubSystem(SDL_INIT_AUDIO);
    game.musicOn = 1;
    Mix_OpenAudio(22050, AUDIO_S16LSB, 2, soundBufferFrames());
    Mix_AllocateChannels(8);
    TTF_Init();
    loadAssets();
    initTileSides();

    int choice = titleMenu();
    while (choice == MENU_START) {
        playCue(game.sndSelect);
        game.level = 1;
        game.gameMode = game.menuMode;
        RecordTable before;
        std::memcpy(before, game.highScores, sizeof before);
        playRunningMode();
        // A game that set a record saves it at once: a crash, a power cut or
        // a killed terminal later in the session cannot take it away.
        if (recordsDiffer(before, game.highScores)) saveSharedRecords();
        choice = titleMenu();
    }

    saveSharedRecords();
    quitToSystemMenu();
    return 0;
}
