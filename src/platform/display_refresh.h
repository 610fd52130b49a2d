#pragma once
// How often the display shows a new picture, in microseconds between
// refreshes: asked of SDL 2 under the compatibility layer on a desktop,
// else (the classic SDL 1.2, a web page) the common 60 Hz. Asked once; the
// window must be open.

#include <cstdint>

uint64_t displayRefreshPeriodUs();
