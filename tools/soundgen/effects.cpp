/*
 * Adds echo, chorus and reverb by writing samples into ring buffers and reading them back later.
 * Tapping a line at d before the push of the same step gives a delay of d samples, after it d - 1.
 * Echo and reverb feed delayed sound back into their lines, so the loop gain must stay below 1.
 * Both return buffers as long as their input, which cuts off any tail beyond it.
 */
#include "effects.h"

#include <array>
#include <cmath>

#include "dsp.h"

namespace synth {

void DelayLine::push(double x) {
    last_ = (last_ + 1) % buffer_.size();
    buffer_[last_] = x;
}

double DelayLine::tap(double delay) const {
    const double size = static_cast<double>(buffer_.size());
    if (delay < 1.0) delay = 1.0;
    // Both samples read for interpolation stay within the ring at this limit, which equals the
    // maxDelay given to the constructor.
    if (delay > size - 2.0) delay = size - 2.0;
    const std::size_t whole = static_cast<std::size_t>(delay);
    const double frac = delay - static_cast<double>(whole);
    // The sample pushed `d` writes ago sits d - 1 places behind the last one.
    const std::size_t n = buffer_.size();
    const std::size_t a = (last_ + n - (whole - 1)) % n;
    const std::size_t b = (last_ + n - whole) % n;
    return buffer_[a] * (1.0 - frac) + buffer_[b] * frac;
}

Stereo pingPong(const Stereo& in, std::size_t delayFrames, double feedback, double toneHz) {
    Stereo out(in.frames());
    DelayLine toLeft(delayFrames);
    DelayLine toRight(delayFrames);
    OnePole darken;
    const double d = static_cast<double>(delayFrames);
    for (std::size_t i = 0; i < in.frames(); ++i) {
        const double l = toLeft.tap(d);
        const double r = toRight.tap(d);
        const double mono = 0.5 * (in.left[i] + in.right[i]);
        // A mono impulse is heard on the left after d samples at full level, on the right after 2d
        // scaled by feedback, and on the left after 3d scaled by feedback squared, darkened only
        // on this return from right to left.
        toLeft.push(mono + feedback * darken.lowpass(r, toneHz));
        toRight.push(feedback * l);
        out.left[i] = l;
        out.right[i] = r;
    }
    return out;
}

void chorus(Stereo& io, double baseMs, double depthMs, double rateHz, double mix) {
    const double base = baseMs * 0.001 * kSampleRate;
    const double depth = depthMs * 0.001 * kSampleRate;
    DelayLine left(static_cast<std::size_t>(base + depth) + 4);
    DelayLine right(static_cast<std::size_t>(base + depth) + 4);
    for (std::size_t i = 0; i < io.frames(); ++i) {
        const double angle = 2.0 * kPi * rateHz * static_cast<double>(i) / kSampleRate;
        left.push(io.left[i]);
        right.push(io.right[i]);
        const double wetL = left.tap(base + depth * std::sin(angle));
        const double wetR = right.tap(base + depth * std::cos(angle));
        io.left[i] = io.left[i] * (1.0 - mix) + wetL * mix;
        io.right[i] = io.right[i] * (1.0 - mix) + wetR * mix;
    }
}

namespace {

// Schroeder all-pass: passes every frequency at equal level but smears the
// phase, turning a click into a short cloud.
class AllPass {
public:
    AllPass(std::size_t length, double gain) : line_(length), length_(length), gain_(gain) {}
    double run(double x) {
        // Read before the push, so the delay is exactly length_ samples.
        const double delayed = line_.tap(static_cast<double>(length_));
        const double v = x + gain_ * delayed;
        line_.push(v);
        return delayed - gain_ * v;
    }

private:
    DelayLine line_;
    std::size_t length_;
    double gain_;
};

}  // namespace

Stereo reverb(const Stereo& in, double decaySeconds, double dampHz, double preDelayMs) {
    constexpr int kLines = 8;
    // Mutually prime lengths between about 27 and 73 ms, so the echoes of the
    // lines never pile up on one another.
    const std::array<std::size_t, kLines> lengths{601, 733, 877, 1021, 1163, 1321, 1459, 1607};
    std::vector<DelayLine> lines;
    std::array<double, kLines> gains{};
    std::array<OnePole, kLines> damping{};
    for (int j = 0; j < kLines; ++j) {
        lines.emplace_back(lengths[j]);
        // A line makes decaySeconds * kSampleRate / length trips in the decay time, so its gains
        // multiply to 0.001, or -60 dB. At 22050 Hz and 0.8 s, 601 samples gives about 0.79 per
        // trip and 1607 about 0.53.
        gains[j] = std::pow(10.0, -3.0 * static_cast<double>(lengths[j]) / (decaySeconds * kSampleRate));
    }
    // The extra 1 makes up for tapping after the push, where a delay of 1 means the current
    // sample.
    const std::size_t preDelay = framesFor(preDelayMs * 0.001) + 1;
    DelayLine preLeft(preDelay);
    DelayLine preRight(preDelay);
    AllPass diffuseL1(142, 0.6), diffuseL2(379, 0.55);
    AllPass diffuseR1(107, 0.6), diffuseR2(277, 0.55);
    OnePole lowCutL, lowCutR;

    Stereo out(in.frames());
    std::array<double, kLines> y{};
    for (std::size_t i = 0; i < in.frames(); ++i) {
        preLeft.push(lowCutL.highpass(in.left[i], 140.0));
        preRight.push(lowCutR.highpass(in.right[i], 140.0));
        const double inL = diffuseL2.run(diffuseL1.run(preLeft.tap(static_cast<double>(preDelay))));
        const double inR = diffuseR2.run(diffuseR1.run(preRight.tap(static_cast<double>(preDelay))));

        double sum = 0.0;
        // All lines are read before any is written, since the reflection needs the full sum.
        for (int j = 0; j < kLines; ++j) {
            y[j] = damping[j].lowpass(lines[j].tap(static_cast<double>(lengths[j])), dampHz) * gains[j];
            sum += y[j];
        }
        // Householder feedback matrix: every line feeds every other, and no
        // energy is gained or lost in the mixing itself.
        const double reflect = sum * 2.0 / kLines;
        for (int j = 0; j < kLines; ++j) {
            // Even lines take the left side and odd lines the right, with signs that match the
            // output sums below, so first arrivals add up instead of cancelling.
            const double input = (j % 2 == 0 ? inL : inR) * ((j / 2) % 2 == 0 ? 1.0 : -1.0);
            lines[j].push(y[j] - reflect + input);
        }
        out.left[i] = 0.5 * (y[0] - y[2] + y[4] - y[6]);
        out.right[i] = 0.5 * (y[1] - y[3] + y[5] - y[7]);
    }
    return out;
}

}  // namespace synth
