#pragma once
// Shared fixtures: a fresh game state on the virtual clock, a real 320 x 240
// screen with the game's pictures and font, and throw-away working folders.

#include <SDL.h>

#include <cstdint>
#include <initializer_list>
#include <string>

// Resets every member of the game state to its start value, fills the tile
// catalogue and switches to the virtual platform with the clock at 0.
void resetGame();

// Opens the dummy video device and a 320 x 240 16-bit screen once per test
// process, loads the seven pictures and both fonts, and points the game state
// at them (again after every resetGame). Sounds stay unloaded.
void useTestScreen();

// Opens the dummy audio device as the game does, once per test process, and
// loads the six sounds into the game state (again after every resetGame).
void useTestSound();
// Closes the audio device, however often it was opened; the next
// useTestSound opens it again.
void closeTestAudio();

// Reads the colour of one pixel of a surface.
SDL_Color pixelAt(SDL_Surface* surface, int x, int y);

// A new empty folder, removed with the object. Unless told otherwise it is the
// working directory for the life of the object, and the previous one is
// restored after.
class ScopedWorkDir {
public:
    // withRunData: link the game's font and sounds into the folder, from
    // the run folder runFolder (the build's by default).
    explicit ScopedWorkDir(bool withRunData = false, bool enter = true,
                           const std::string& runFolder = SPARKWIRE_RUN_DIR);
    ~ScopedWorkDir();
    ScopedWorkDir(const ScopedWorkDir&) = delete;
    ScopedWorkDir& operator=(const ScopedWorkDir&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::string previous_;
};

// The run folder (the replay tool, the font and the sounds) where a player
// other than root can reach it, for runs as an ordinary user: the build's
// own where every folder above it lets others through, and otherwise (a
// clone in a private temporary folder) a copy made once per test process in
// the temporary folder, removed as the process ends.
const std::string& runFolderAnyoneCanReach();

// Writes bytes to a file, replacing it.
void writeFile(const std::string& path, const std::string& bytes);
std::string readFile(const std::string& path);

// The bytes of records as the scores file holds them: 4 each, little-endian.
std::string recordBytes(std::initializer_list<int32_t> values);

// In a child process run by root: carries on with an ordinary user's rights,
// so that the permissions of files and folders apply to it (root may write
// anywhere). Does nothing for anyone else.
void becomeOrdinaryUser();
