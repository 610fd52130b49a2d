#pragma once
// Time-based effects that work on whole buffers: echo, chorus and reverb.
// Each returns or adds only its effect; the caller decides how much of it to
// mix back, and gives the buffer room at its end for the effect's tail.

#include <cstddef>
#include <vector>

#include "buffer.h"

namespace synth {

// A ring buffer read at any (fractional) delay behind its last write.
class DelayLine {
public:
    explicit DelayLine(std::size_t maxDelay) : buffer_(maxDelay + 2, 0.0) {}
    void push(double x);
    double tap(double delay) const;  // 1 is the sample pushed last

private:
    std::vector<double> buffer_;
    std::size_t last_ = 0;
};

// Echoes that bounce from one speaker to the other, each one darker and
// quieter than the last. Returns the echoes alone.
Stereo pingPong(const Stereo& in, std::size_t delayFrames, double feedback, double toneHz);

// Each side is mixed with a copy of itself whose delay drifts slowly, the two
// sides a quarter cycle apart: a part widens and shimmers. `rateHz` should fit
// a whole number of cycles into a loop that is to repeat seamlessly.
void chorus(Stereo& io, double baseMs, double depthMs, double rateHz, double mix);

// A diffuse room: a short pre-delay, two diffusing all-passes per side, then
// an eight-line feedback delay network with damping in its loop, tuned to die
// away by 60 dB in `decaySeconds`. Returns the reverberation alone.
Stereo reverb(const Stereo& in, double decaySeconds, double dampHz, double preDelayMs);

}  // namespace synth
