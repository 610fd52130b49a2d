#pragma once
// The payoff: closed circuits vanish, bulbs light, points and energy are won.

void resolveCircuits();
