#pragma once
// The clock the game reads on a real display, made cheap to wait on and
// stopped while nobody can see the game.
//
// The game's waits spin on the clock, as they did on a console that had
// nothing else to do. Once a run of reads with no frame between them shows
// that the game is only waiting, a read that would give the same millisecond
// as the read before it naps until the count moves on: the processor is given
// back, and every wait still ends within a nap of the moment it is due,
// because the time still comes from the clock.
//
// While the window is hidden (minimized, or a page in a background tab) the
// clock stands still: the time spent hidden is taken out of every later
// reading, so the energy bar, a falling tile or a banner carry on exactly
// where they were when the game is shown again.

#include <cstdint>

// Reads in a row without a frame after which the game counts as waiting.
constexpr int CLOCK_READS_BEFORE_WAITING = 32;

struct IdleClock {
    int readsSinceFrame = 0;
    uint32_t lastReading = 0;
    bool hidden = false;
    uint32_t hiddenSince = 0;  // raw time the game was hidden
    uint32_t hiddenMs = 0;     // all the time spent hidden so far
};

// Where the time comes from: the raw millisecond count (SDL's, counting on
// while hidden), and a short sleep. In a web page every read of a wait naps,
// whatever it reads, since only a nap lets the page paint and hear keys.
struct ClockSource {
    uint32_t (*rawMs)();
    void (*nap)();
    bool napOnEveryRead = false;
};

// The game's time now, napping first if the game is only waiting.
uint32_t readIdleClock(IdleClock& clock, const ClockSource& source);

// How long, in whole milliseconds, the game could sleep from raw time rawNow
// and still read its clock before it reaches tick: one millisecond short of
// it, so that the wait's last millisecond is seen as closely as any other.
// 0 when tick is due within that, past, or the game is hidden.
uint32_t sleepableMsBefore(const IdleClock& clock, uint32_t rawNow, uint32_t tick);

// A frame was shown (or its showing skipped): the game is not just waiting.
void noteFrame(IdleClock& clock);

// The game goes out of sight or back into it, at raw time rawNow. Either is
// ignored when the game already is so.
void hideClock(IdleClock& clock, uint32_t rawNow);
void showClock(IdleClock& clock, uint32_t rawNow);
