#pragma once
// The game's six sounds: each is the file sounds/NAME.wav of the run folder,
// held in GameState once loaded. This is the one list of them: the build
// reads the names from here (cmake/sound-names.cmake) to make, copy and
// encode the files, and the game and the tests load them by it.

#include <string>

#include "core/game_state.h"

struct GameSound {
    const char* name;
    Mix_Chunk* GameState::*chunk;
};

// The build finds each name on a line of its own, as written here.
inline constexpr GameSound GAME_SOUNDS[] = {
    {"select", &GameState::sndSelect},
    {"lose", &GameState::sndLose},
    {"win", &GameState::sndWin},
    {"rotate", &GameState::sndRotate},
    {"closed", &GameState::sndClosed},
    {"bgm", &GameState::sndMusic},
};
inline constexpr int SOUND_COUNT = sizeof GAME_SOUNDS / sizeof GAME_SOUNDS[0];

// Where a sound lies, from the run folder: "sounds/bgm.wav".
inline std::string soundPath(const GameSound& sound) { return std::string("sounds/") + sound.name + ".wav"; }
