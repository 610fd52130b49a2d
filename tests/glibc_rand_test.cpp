// The web build deals from glibc's rand() generator written out
// (tools/web/stack/glibc_rand.c), since emscripten's C library has another:
// it must give the very numbers this machine's glibc gives, for the seeds the
// game uses (small ones from the clock) and at the edges of the seed's range.

#include <gtest/gtest.h>

#include <cstdlib>

#include "glibc_rand.h"

namespace {

TEST(GlibcRand, GivesGlibcsNumbersForEverySeed) {
#ifndef __GLIBC__
    GTEST_SKIP() << "needs glibc's own rand() to compare with";
#endif
    const unsigned int seeds[] = {0, 1, 2, 650, 1300, 123456789, 0x7fffffffu, 0x80000000u,
                                  0xffffffffu};
    for (unsigned int seed : seeds) {
        std::srand(seed);
        GlibcRand generator;
        glibcRandSeed(&generator, seed);
        for (int i = 0; i < 1000; ++i) {
            const int expected = std::rand();
            ASSERT_EQ(glibcRandNext(&generator), expected) << "seed " << seed << ", number " << i;
        }
    }
}

}  // namespace
