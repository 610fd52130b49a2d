#pragma once
// A window keeps showing the last picture it was given, so a pass whose
// picture equals that one need not present it again: scaling a picture up
// and sending it to the display costs a great deal more than comparing the
// 320 x 240 screen with a copy of what was presented (bench/ measures both).
// A pass that presents nothing still waits for the display's next refresh,
// so the game's loops keep the pace that presenting every pass gave them.

#include <SDL.h>

#include <cstdint>
#include <vector>

struct PresentedPicture {
    std::vector<uint8_t> pixels;  // rows packed without the surface's padding
    int width = 0;
    int height = 0;
    int bytesPerPixel = 0;
    bool stale = true;  // the window needs a picture, whatever it showed
};

// True when the screen holds a picture other than the one last presented, or
// the window needs one anyway; the screen's picture is then remembered as the
// one presented.
bool pictureNeedsPresenting(PresentedPicture& presented, SDL_Surface* screen);

// The window lost what it showed (uncovered, resized, shown again): the next
// picture is presented whatever it is.
void forgetPresentedPicture(PresentedPicture& presented);

// The first display refresh after nowUs, on the beat of refreshes every
// periodUs that passes through beatUs (the end of a present in step with the
// display). Times in microseconds on one steady clock.
uint64_t nextRefreshUs(uint64_t nowUs, uint64_t beatUs, uint64_t periodUs);
