/* glibc's rand() generator (glibc_rand.c), with its state in the open so
 * that it can be checked against glibc's own. */
#ifndef SPARKWIRE_GLIBC_RAND_H
#define SPARKWIRE_GLIBC_RAND_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

struct GlibcRand {
    int32_t state[31];
    int front;
    int rear;
};

/* As srand(seed) does to rand()'s state. */
void glibcRandSeed(struct GlibcRand *generator, unsigned int seed);
/* The next number rand() gives, 0 to RAND_MAX (2^31 - 1). */
int glibcRandNext(struct GlibcRand *generator);

#ifdef __cplusplus
}
#endif

#endif
