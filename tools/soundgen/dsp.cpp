/*
 * Makes and shapes sound one sample at a time: noise, pitch ratios, waveforms, envelope levels and
 * filters. Each waveform call reads the oscillator's phase and then advances it, so an oscillator
 * must be called once per output sample. Noise and filters also carry state between calls, while
 * envelopes and curves depend only on their inputs and settings.
 */
#include "dsp.h"

#include <cmath>

namespace synth {

std::uint64_t Rng::next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Keeps 53 bits, as many as a double holds exactly, so the result cannot round up to 1.
double Rng::uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }

double Rng::bipolar() { return uniform() * 2.0 - 1.0; }

double noteHz(double midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69.0) / 12.0); }

double semitones(double amount) { return std::pow(2.0, amount / 12.0); }

double cents(double amount) { return std::pow(2.0, amount / 1200.0); }

namespace {

// The residual that turns a hard waveform step into a band-limited one,
// spread over the samples on either side of the discontinuity.
double polyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

}  // namespace

double Osc::step(double hz, double* dt) {
    *dt = hz / kSampleRate;
    // Staying under half a cycle per sample keeps the two correction windows in polyBlep from
    // overlapping.
    if (*dt > 0.49) *dt = 0.49;
    const double t = phase_;
    phase_ += *dt;
    if (phase_ >= 1.0) phase_ -= std::floor(phase_);
    return t;
}

double Osc::sine(double hz) {
    double dt = 0.0;
    return std::sin(2.0 * kPi * step(hz, &dt));
}

double Osc::saw(double hz) {
    double dt = 0.0;
    const double t = step(hz, &dt);
    // At t = 0 the bare ramp is -1 and the correction is -1, so the output is 0, halfway down the
    // jump.
    return 2.0 * t - 1.0 - polyBlep(t, dt);
}

double Osc::pulse(double hz, double width) {
    double dt = 0.0;
    const double t = step(hz, &dt);
    double v = t < width ? 1.0 : -1.0;
    v += polyBlep(t, dt);
    // Shifts the phase so that the falling edge, at t = width, lands on the wrap that polyBlep
    // corrects.
    double falling = t + 1.0 - width;
    falling -= std::floor(falling);
    v -= polyBlep(falling, dt);
    // A narrow pulse sits off-centre; take its mean away so it adds no DC.
    return v - (2.0 * width - 1.0);
}

double Osc::triangle(double hz) {
    double dt = 0.0;
    const double t = step(hz, &dt);
    return 4.0 * std::fabs(t - 0.5) - 1.0;
}

double Envelope::level(double t, double gate) const {
    if (t < 0.0) return 0.0;
    auto held = [this](double s) {
        if (s < attack) {
            const double x = s / attack;
            return x * (2.0 - x);
        }
        return sustain + (1.0 - sustain) * std::exp(-(s - attack) / decay);
    };
    if (t < gate) return held(t);
    // Exponential release, bent so that it reaches exactly zero at its end
    // instead of being cut off there.
    const double x = (t - gate) / release;
    if (x >= 7.0) return 0.0;
    const double floorLevel = std::exp(-7.0);
    // Starts from the level held at the gate, so a note released during its attack does not jump.
    return held(gate) * (std::exp(-x) - floorLevel) / (1.0 - floorLevel);
}

Svf::Taps Svf::run(double x, double hz, double q) {
    const double nyquistGuard = 0.45 * kSampleRate;
    if (hz < 10.0) hz = 10.0;
    // The tangent below runs off to infinity at half the sample rate, so the cutoff stops short of
    // it.
    if (hz > nyquistGuard) hz = nyquistGuard;
    const double g = std::tan(kPi * hz / kSampleRate);
    const double k = 1.0 / q;
    const double a1 = 1.0 / (1.0 + g * (g + k));
    const double a2 = g * a1;
    const double a3 = g * a2;
    const double v3 = x - ic2_;
    const double v1 = a1 * ic1_ + a2 * v3;
    const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    return {v2, v1, x - k * v1 - v2};
}

double OnePole::lowpass(double x, double hz) {
    const double a = std::exp(-2.0 * kPi * hz / kSampleRate);
    z_ = (1.0 - a) * x + a * z_;
    return z_;
}

// Dividing by tanh(drive) maps 1 to 1; at drive 2, an input of 0.5 comes out near 0.79. Drive must
// not be zero.
double softClip(double x, double drive) { return std::tanh(x * drive) / std::tanh(drive); }

double smoothStep(double edge0, double edge1, double x) {
    if (x <= edge0) return 0.0;
    if (x >= edge1) return 1.0;
    const double t = (x - edge0) / (edge1 - edge0);
    return t * t * (3.0 - 2.0 * t);
}

}  // namespace synth
