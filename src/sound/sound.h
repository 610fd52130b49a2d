#pragma once
// Cues share one mixer channel, the music loops on another, and one volume
// applies to both. Every call is harmless when a sound did not load or the
// audio device did not open.

#include <SDL_mixer.h>

constexpr int CHANNEL_EFFECTS = 0;
constexpr int CHANNEL_MUSIC = 1;

void playCue(Mix_Chunk* chunk);   // cuts off the cue still playing
void startMusic();                // from the beginning, looping forever
void stopAllSound();
void setMusic(int on);
void applyVolumeKeys();           // at most one step per call; up wins over down
bool musicPlaying();
