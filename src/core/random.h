#pragma once
// The random numbers every deal is drawn from: boards, locks and falling
// tiles. They are the C library's srand() and rand() as glibc has them
// (random(3) with its default state), written out here so that one seed
// deals the same on the desktop, on a handheld and in a web page, whose C
// library has a generator of its own. The golden corpus replays in each.

// As srand(seed): the numbers that follow are glibc's for that seed.
void seedRandom(unsigned int seed);

// As rand(): the next number, 0 to 2^31 - 1.
int nextRandom();
