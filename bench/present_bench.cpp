// What it costs to find out that a pass need not present its picture: the
// 320 x 240 16-bit screen compared with the copy of the last picture
// presented, when nothing changed (the whole picture read) and when the last
// pixel changed (the whole picture read, then copied).

#include <benchmark/benchmark.h>

#include <SDL.h>

#include "platform/presented_picture.h"

namespace {

SDL_Surface* gameSizedScreen() {
    SDL_Surface* screen =
        SDL_CreateRGBSurface(SDL_SWSURFACE, 320, 240, 16, 0xF800, 0x07E0, 0x001F, 0);
    for (int i = 0; i < screen->pitch * screen->h; ++i)
        static_cast<Uint8*>(screen->pixels)[i] = Uint8(i * 7);
    return screen;
}

void BM_UnchangedPicture(benchmark::State& state) {
    SDL_Surface* screen = gameSizedScreen();
    PresentedPicture presented;
    pictureNeedsPresenting(presented, screen);
    for (auto _ : state) benchmark::DoNotOptimize(pictureNeedsPresenting(presented, screen));
    SDL_FreeSurface(screen);
}
BENCHMARK(BM_UnchangedPicture);

void BM_PictureChangedInItsLastPixel(benchmark::State& state) {
    SDL_Surface* screen = gameSizedScreen();
    PresentedPicture presented;
    Uint8* last = static_cast<Uint8*>(screen->pixels) + screen->pitch * screen->h - 1;
    for (auto _ : state) {
        *last ^= 1;
        benchmark::DoNotOptimize(pictureNeedsPresenting(presented, screen));
    }
    SDL_FreeSurface(screen);
}
BENCHMARK(BM_PictureChangedInItsLastPixel);

}  // namespace
