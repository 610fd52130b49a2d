#pragma once
// The payoff: closed circuits vanish, bulbs light, points and energy are won.

#include <cstdint>

void resolveCircuits();

// What one pass over the board found: bulbs newly lit and cells removed.
struct ClosedCircuitTally {
    int32_t newlyLit = 0;
    int32_t cleared = 0;
};

// The heart of a resolution, without its frames and waits: lights the bulbs
// that closed circuits reach, puts every other bulb out and removes every
// closed cell.
ClosedCircuitTally removeClosedCircuits();
