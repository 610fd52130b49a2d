#include "platform/presented_picture.h"

#include <cstring>

namespace {

bool sameShape(const PresentedPicture& presented, const SDL_Surface* screen) {
    return presented.width == screen->w && presented.height == screen->h &&
           presented.bytesPerPixel == screen->format->BytesPerPixel;
}

}  // namespace

bool pictureNeedsPresenting(PresentedPicture& presented, SDL_Surface* screen) {
    if (screen == nullptr) return true;
    if (!sameShape(presented, screen)) {
        presented.width = screen->w;
        presented.height = screen->h;
        presented.bytesPerPixel = screen->format->BytesPerPixel;
        presented.pixels.assign(size_t(screen->w) * screen->h * presented.bytesPerPixel, 0);
        presented.stale = true;
    }
    const size_t rowBytes = size_t(screen->w) * presented.bytesPerPixel;
    bool differs = presented.stale;
    SDL_LockSurface(screen);
    for (int y = 0; y < screen->h; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(screen->pixels) + size_t(y) * screen->pitch;
        uint8_t* kept = presented.pixels.data() + size_t(y) * rowBytes;
        if (differs || std::memcmp(row, kept, rowBytes) != 0) {
            std::memcpy(kept, row, rowBytes);
            differs = true;
        }
    }
    SDL_UnlockSurface(screen);
    presented.stale = false;
    return differs;
}

void forgetPresentedPicture(PresentedPicture& presented) { presented.stale = true; }

uint64_t nextRefreshUs(uint64_t nowUs, uint64_t beatUs, uint64_t periodUs) {
    if (periodUs == 0 || nowUs < beatUs) return nowUs;
    return beatUs + ((nowUs - beatUs) / periodUs + 1) * periodUs;
}
