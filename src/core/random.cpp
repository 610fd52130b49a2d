#include "core/random.h"

#include <cstdint>

namespace {

// glibc's generator: an additive feedback generator, x[n] = x[n-3] + x[n-31]
// (mod 2^32), giving x[n] >> 1, seeded by a multiplicative congruential
// generator whose first 310 outputs are thrown away.
constexpr int DEGREE = 31;
constexpr int SEPARATION = 3;
constexpr int WARM_UP = DEGREE * 10;

struct Generator {
    int32_t state[DEGREE];
    int front;
    int rear;
};

Generator generator;
bool seeded = false;

int draw() {
    const uint32_t sum = uint32_t(generator.state[generator.front]) + uint32_t(generator.state[generator.rear]);
    generator.state[generator.front] = int32_t(sum);
    if (++generator.front >= DEGREE) {
        generator.front = 0;
        ++generator.rear;
    } else if (++generator.rear >= DEGREE) {
        generator.rear = 0;
    }
    return int(sum >> 1);
}

}  // namespace

void seedRandom(unsigned int seed) {
    if (seed == 0) seed = 1;
    int32_t word = int32_t(seed);
    generator.state[0] = word;
    for (int i = 1; i < DEGREE; ++i) {
        // word = 16807 * word % 2147483647, without overflowing 31 bits.
        const int64_t high = word / 127773;
        const int64_t low = word % 127773;
        int64_t next = 16807 * low - 2836 * high;
        if (next < 0) next += 2147483647;
        word = int32_t(next);
        generator.state[i] = word;
    }
    generator.front = SEPARATION;
    generator.rear = 0;
    for (int i = 0; i < WARM_UP; ++i) draw();
    seeded = true;
}

int nextRandom() {
    if (!seeded) seedRandom(1);  // unseeded, as if seeded with 1
    return draw();
}
