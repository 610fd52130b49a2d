#pragma once
// The game's sounds are plain PCM WAV files. The mixer picks its reader from
// a file's first bytes, whatever the file is called, and some of its readers
// spin for ever or fill the memory on a damaged file; so a sound file is
// checked before the mixer sees it: its size and header before a byte more
// is read, then the whole of it. Anything else is treated as a sound that is
// missing or unusable, which is simply not heard.

#include <SDL_mixer.h>

#include <cstddef>
#include <cstdint>

// The longest sound of the game, its music, takes 2.5 MB; a file, or a sound
// once converted to the mixer's 16-bit stereo at 22050 Hz, four times that
// size is no sound of this game. Refusing it before reading keeps start-up
// quick and small whatever the sounds folder holds.
constexpr uint64_t MOST_SOUND_BYTES = 10 * 1024 * 1024;

// RIFF/WAVE holding uncompressed PCM: 1 or 2 channels of 8 or 16 bits at
// 8000 to 96000 Hz, with every chunk inside the file, and no longer than
// MOST_SOUND_BYTES once converted for the mixer.
bool wavIsPlayable(const unsigned char* bytes, size_t size);

enum class SoundLoad {
    Loaded,
    Missing,      // nothing there, not readable, or no regular file (a pipe, a folder, a device)
    NotPlayable,  // a file, but no sound this game plays
};

// Reads a sound file (a regular file only: never a pipe or device) and hands
// it to the mixer if it is playable; null otherwise, with the reason in
// *outcome when asked for. With no sound device open, a playable file gives
// null too, and its outcome is still Loaded: there is nothing wrong with it.
Mix_Chunk* loadWav(const char* path, SoundLoad* outcome = nullptr);
