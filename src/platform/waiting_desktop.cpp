#include <ctime>

#include "platform/platform.h"
#include "platform/waiting.h"

// Half a millisecond: a wait sees its millisecond come within that.
void nap() {
    struct timespec pause = {0, 500000};
    nanosleep(&pause, nullptr);
}

bool napsOnEveryRead() { return false; }

// Out of sight, the window is looked at ten times a second: shown again, it
// has its picture back within a tenth of a second, and the program wakes
// seldom enough to cost next to nothing.
void restAMoment() {
    struct timespec pause = {0, 100000000};
    nanosleep(&pause, nullptr);
}

uint64_t steadyMicroseconds() {
    struct timespec now = {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return uint64_t(now.tv_sec) * 1000000 + uint64_t(now.tv_nsec) / 1000;
}

void sleepUntilMicroseconds(uint64_t wakeUs) {
    const uint64_t nowUs = steadyMicroseconds();
    if (wakeUs <= nowUs) return;
    const uint64_t pauseUs = wakeUs - nowUs;
    struct timespec pause = {time_t(pauseUs / 1000000), long(pauseUs % 1000000) * 1000};
    nanosleep(&pause, nullptr);
}

void letThePagePaint() {}

void prepareSdl() {}
