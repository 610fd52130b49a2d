#pragma once
// The payoff: closed circuits vanish, bulbs light, points and energy are won.
// These are the rules alone; the play loops show each step as it happens.

#include <cstdint>

// What one pass over the board found: bulbs newly lit and cells removed.
struct ClosedCircuitTally {
    int32_t newlyLit = 0;
    int32_t cleared = 0;
};

// Lights the bulbs that closed circuits reach, puts every other bulb out and
// removes every closed cell.
ClosedCircuitTally removeClosedCircuits();

// True when every bulb is lit at once, which pays a bonus.
bool allBulbsLit();

// The bonus for lighting every bulb at once: points, three bulbs off the
// stage's count, and the row of bulbs starts over with every plug on.
void awardAllBulbsBonus();

// The energy won for the bulbs now lit (three for all of them, when
// allLit) and the points of the resolution; returns those points, the
// resolution's combo.
int32_t scoreResolution(const ClosedCircuitTally& tally, bool allLit);

// Raises the running mode's records for one resolution.
void raiseResolutionRecords(const ClosedCircuitTally& tally, int32_t combo);
