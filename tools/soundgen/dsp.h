#pragma once
// The small parts every instrument is made of: a seeded noise source,
// band-limited oscillators, envelopes and filters. All of them run one sample
// at a time at kSampleRate and keep their own state, so a voice is just a few
// of these objects and a loop.

#include <cstdint>

#include "buffer.h"

namespace synth {

// Noise must come out the same on every build, so it comes from this seeded
// generator (splitmix64) and never from the clock or the system.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next();
    double uniform();  // in [0, 1)
    double bipolar();  // in [-1, 1)

private:
    std::uint64_t state_;
};

double noteHz(double midiNote);          // 69 is A4, 440 Hz
double semitones(double amount);         // frequency ratio of an interval
double cents(double amount);

// One oscillator phase, read as any of the classic waveforms. Saw and pulse
// get polyBLEP corrections at their edges: at 22050 Hz a naive saw folds its
// upper harmonics back down into audible, out-of-tune whistles.
class Osc {
public:
    explicit Osc(double startPhase = 0.0) : phase_(startPhase) {}
    double sine(double hz);
    double saw(double hz);
    double pulse(double hz, double width);  // width 0.5 is a square
    double triangle(double hz);

private:
    double step(double hz, double* dt);
    double phase_;
};

// Attack rises to full level in `attack` seconds, then the level falls towards
// `sustain` with time constant `decay`; after the gate it falls with time
// constant `release` and reaches exact silence seven time constants later.
struct Envelope {
    double attack;
    double decay;
    double sustain;
    double release;

    double level(double t, double gate) const;
    double length(double gate) const { return gate + 7.0 * release; }
};

// Zero-delay-feedback state-variable filter: stays stable and smooth while its
// cutoff sweeps every sample, which the filter envelopes rely on.
class Svf {
public:
    struct Taps {
        double low;
        double band;
        double high;
    };
    Taps run(double x, double hz, double q);
    double lowpass(double x, double hz, double q) { return run(x, hz, q).low; }
    double bandpass(double x, double hz, double q) { return run(x, hz, q).band; }
    double highpass(double x, double hz, double q) { return run(x, hz, q).high; }

private:
    double ic1_ = 0.0;
    double ic2_ = 0.0;
};

class OnePole {
public:
    double lowpass(double x, double hz);
    double highpass(double x, double hz) { return x - lowpass(x, hz); }

private:
    double z_ = 0.0;
};

// Gentle saturation that leaves small signals alone and rounds off peaks.
double softClip(double x, double drive);

// 0 before edge0, 1 after edge1, a smooth S in between.
double smoothStep(double edge0, double edge1, double x);

}  // namespace synth
