#pragma once
// How the real binding waits, where a desktop and a web page differ. On a
// desktop the program sleeps. In a web page the game's loops run on the
// page's own thread, and the page neither paints nor hears a key until they
// give it back: every wait gives it back (emscripten's asyncify), and SDL 2
// is told not to do so by itself.

#include <cstdint>

// A short sleep in a wait that reads the clock until its millisecond comes.
void nap();
// Whether every read of the clock in a busy wait naps, whatever it reads
// (the page's), or only a read that would give the same millisecond again.
bool napsOnEveryRead();

// The sleep between two looks at a window out of sight.
void restAMoment();

// A steady clock in microseconds, and a sleep until it reads wakeUs.
uint64_t steadyMicroseconds();
void sleepUntilMicroseconds(uint64_t wakeUs);

// Right after a picture is presented: in a page it shows only once the page
// has its thread back; the game goes on at once, as after a present on a
// desktop.
void letThePagePaint();
