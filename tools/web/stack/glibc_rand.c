/* rand() and srand() as glibc has them, for the programs built for
 * WebAssembly. The game deals its boards and falling tiles from rand(), seeded
 * from the clock, and emscripten's C library (musl) has a generator of its
 * own: with glibc's, the same seed deals the same board on a desktop, on a
 * handheld and in a page, which the golden corpus checks. Linked into each
 * program as an object of its own, so that the C library's rand() is never
 * taken.
 *
 * glibc's rand() is random(3) with its default state: an additive feedback
 * generator, x[n] = x[n-3] + x[n-31] (mod 2^32), giving x[n] >> 1, seeded
 * by a multiplicative congruential generator whose first 310 outputs are
 * thrown away. */

#include <stdint.h>
#include <stdlib.h>

#include "glibc_rand.h"

enum { DEGREE = 31, SEPARATION = 3, WARM_UP = DEGREE * 10 };

void glibcRandSeed(struct GlibcRand *generator, unsigned int seed)
{
    int32_t word;
    int i;
    if (seed == 0) seed = 1;
    word = (int32_t)seed;
    generator->state[0] = word;
    for (i = 1; i < DEGREE; ++i) {
        /* word = (16807 * word) % 2147483647, without overflowing 31 bits. */
        const long hi = word / 127773;
        const long lo = word % 127773;
        long next = 16807 * lo - 2836 * hi;
        if (next < 0) next += 2147483647;
        word = (int32_t)next;
        generator->state[i] = word;
    }
    generator->front = SEPARATION;
    generator->rear = 0;
    for (i = 0; i < WARM_UP; ++i) glibcRandNext(generator);
}

int glibcRandNext(struct GlibcRand *generator)
{
    const uint32_t sum =
        (uint32_t)generator->state[generator->front] + (uint32_t)generator->state[generator->rear];
    generator->state[generator->front] = (int32_t)sum;
    if (++generator->front >= DEGREE) {
        generator->front = 0;
        ++generator->rear;
    } else if (++generator->rear >= DEGREE) {
        generator->rear = 0;
    }
    return (int)(sum >> 1);
}

#ifdef __EMSCRIPTEN__
static struct GlibcRand programRand;
static int programRandSeeded = 0;

void srand(unsigned int seed)
{
    glibcRandSeed(&programRand, seed);
    programRandSeeded = 1;
}

/* Unseeded, rand() starts as if seeded with 1. */
int rand(void)
{
    if (!programRandSeeded) srand(1);
    return glibcRandNext(&programRand);
}
#endif
