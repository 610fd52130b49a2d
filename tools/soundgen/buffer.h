#pragma once
// The working material of every sound: a stereo buffer of floating-point
// samples at the game's mixing rate, full scale being +-1. Everything is built
// and mixed here and only turned into 16-bit PCM when it is written out.

#include <cmath>
#include <cstddef>
#include <vector>

namespace synth {

// SDL_mixer is opened at this rate, so the files carry it and no resampling
// happens at load time.
constexpr int kSampleRate = 22050;
constexpr double kPi = 3.14159265358979323846;

inline std::size_t framesFor(double seconds) {
    return static_cast<std::size_t>(std::lround(seconds * kSampleRate));
}

// Equal-power gains for a position in the stereo field, -1 hard left to +1
// hard right, so that a part keeps its loudness wherever it is placed.
struct PanGains {
    double left;
    double right;
};

inline PanGains panGains(double pan) {
    if (pan < -1.0) pan = -1.0;
    if (pan > 1.0) pan = 1.0;
    const double angle = (pan + 1.0) * kPi / 4.0;
    return {std::cos(angle), std::sin(angle)};
}

struct Stereo {
    std::vector<double> left;
    std::vector<double> right;

    explicit Stereo(std::size_t frames = 0) : left(frames, 0.0), right(frames, 0.0) {}

    std::size_t frames() const { return left.size(); }

    // Writes past the end are dropped: a voice may ring longer than the
    // buffer that it is rendered into.
    void add(std::size_t i, double l, double r) {
        if (i >= left.size()) return;
        left[i] += l;
        right[i] += r;
    }

    void addPanned(std::size_t i, double mono, PanGains gains) {
        add(i, mono * gains.left, mono * gains.right);
    }

    void mixIn(const Stereo& other, double gain) {
        const std::size_t n = other.frames() < frames() ? other.frames() : frames();
        for (std::size_t i = 0; i < n; ++i) {
            left[i] += other.left[i] * gain;
            right[i] += other.right[i] * gain;
        }
    }
};

}  // namespace synth
