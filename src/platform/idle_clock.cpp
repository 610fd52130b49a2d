#include "platform/idle_clock.h"

namespace {

// Stands at the moment of hiding until the game is shown again, so that it
// never runs backwards. Wraps as the tick count does.
uint32_t gameTime(const IdleClock& clock, uint32_t rawNow) {
    return (clock.hidden ? clock.hiddenSince : rawNow) - clock.hiddenMs;
}

}  // namespace

uint32_t readIdleClock(IdleClock& clock, const ClockSource& source) {
    uint32_t now = gameTime(clock, source.rawMs());
    if (clock.readsSinceFrame < CLOCK_READS_BEFORE_WAITING) {
        ++clock.readsSinceFrame;
    } else if (source.napOnEveryRead) {
        source.nap();
        now = gameTime(clock, source.rawMs());
    } else {
        while (now == clock.lastReading && !clock.hidden) {
            source.nap();
            now = gameTime(clock, source.rawMs());
        }
    }
    clock.lastReading = now;
    return now;
}

uint32_t sleepableMsBefore(const IdleClock& clock, uint32_t rawNow, uint32_t tick) {
    if (clock.hidden) return 0;
    const int32_t ahead = int32_t(tick - gameTime(clock, rawNow));
    return ahead > 1 ? uint32_t(ahead - 1) : 0;
}

void noteFrame(IdleClock& clock) { clock.readsSinceFrame = 0; }

void hideClock(IdleClock& clock, uint32_t rawNow) {
    if (clock.hidden) return;
    clock.hidden = true;
    clock.hiddenSince = rawNow;
}

void showClock(IdleClock& clock, uint32_t rawNow) {
    if (!clock.hidden) return;
    clock.hidden = false;
    clock.hiddenMs += rawNow - clock.hiddenSince;
}
