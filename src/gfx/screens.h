#pragma once
// The modal screens that interrupt a game: banners, pause and the score board.

#include <SDL_mixer.h>

void showBanner(Mix_Chunk* cue, int bannerX);
void pauseGame();
void showHighScores();
