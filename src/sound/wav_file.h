#pragma once
// The game's sounds are plain PCM WAV files. The mixer picks its reader from
// a file's first bytes, whatever the file is called, and some of its readers
// spin for ever or fill the memory on a damaged file; so a sound file is
// checked whole before the mixer sees it, and anything else is treated as a
// sound that is missing, which is simply not heard.

#include <SDL_mixer.h>

#include <cstddef>

// RIFF/WAVE holding uncompressed PCM: 1 or 2 channels of 8 or 16 bits at
// 8000 to 96000 Hz, with every chunk inside the file.
bool wavIsPlayable(const unsigned char* bytes, size_t size);

// Reads a sound file (a regular file only: never a pipe or device) and hands
// it to the mixer if it is playable; null otherwise.
Mix_Chunk* loadWav(const char* path);
