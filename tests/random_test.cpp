// The deals' random numbers are the C library's srand() and rand() as glibc
// has them, written out so that every build deals alike: they must give the
// very numbers this machine's glibc gives, for the seeds the game uses
// (small ones from the clock) and at the edges of the seed's range.

#include <gtest/gtest.h>

#include <cstdlib>

#include "core/random.h"

namespace {

TEST(Random, GivesGlibcsNumbersForEverySeed) {
#ifndef __GLIBC__
    GTEST_SKIP() << "needs glibc's own rand() to compare with";
#endif
    const unsigned int seeds[] = {0, 1, 2, 650, 1300, 123456789, 0x7fffffffu, 0x80000000u,
                                  0xffffffffu};
    for (unsigned int seed : seeds) {
        std::srand(seed);
        seedRandom(seed);
        for (int i = 0; i < 1000; ++i) {
            const int expected = std::rand();
            ASSERT_EQ(nextRandom(), expected) << "seed " << seed << ", number " << i;
        }
    }
}

}  // namespace
