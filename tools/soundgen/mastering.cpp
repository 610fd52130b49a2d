/*
 * Works on whole stereo buffers, in place except where it only measures. The peak is taken over
 * both sides together, so one gain scales both and the stereo balance holds, while DC is measured
 * and removed per side. Removing DC or fading can move the peak, so normaliseTo belongs after
 * them, as in renderMusic.
 */
#include "mastering.h"

#include <cmath>

namespace synth {

double peakLevel(const Stereo& sound) {
    double peak = 0.0;
    for (std::size_t i = 0; i < sound.frames(); ++i) {
        peak = std::fmax(peak, std::fabs(sound.left[i]));
        peak = std::fmax(peak, std::fabs(sound.right[i]));
    }
    return peak;
}

double dbToGain(double db) { return std::pow(10.0, db / 20.0); }

void normaliseTo(Stereo& sound, double dbfs) {
    const double peak = peakLevel(sound);
    // An empty or silent sound has no peak to divide by and stays as it is.
    if (peak <= 0.0) return;
    const double gain = dbToGain(dbfs) / peak;
    for (std::size_t i = 0; i < sound.frames(); ++i) {
        sound.left[i] *= gain;
        sound.right[i] *= gain;
    }
}

namespace {

double mean(const std::vector<double>& side) {
    double sum = 0.0;
    for (double v : side) sum += v;
    return side.empty() ? 0.0 : sum / static_cast<double>(side.size());
}

// Dividing by the window's sum makes the total taken out equal the side's sum, so its mean ends at
// zero. Five samples of 1 get the window 0, 0.5, 1, 0.5, 0 with sum 2, so amount is 2.5 and the
// result 1, -0.25, -1.5, -0.25, 1.
void subtractShaped(std::vector<double>& side) {
    const std::size_t n = side.size();
    // With one sample the window divides by zero, and with two it is zero throughout.
    if (n < 3) return;
    std::vector<double> window(n);
    double windowSum = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        window[i] = 0.5 - 0.5 * std::cos(2.0 * 3.14159265358979323846 * static_cast<double>(i) / static_cast<double>(n - 1));
        windowSum += window[i];
    }
    double sum = 0.0;
    for (double v : side) sum += v;
    const double amount = sum / windowSum;
    for (std::size_t i = 0; i < n; ++i) side[i] -= amount * window[i];
}

}  // namespace

void removeDc(Stereo& loop) {
    const double l = mean(loop.left);
    const double r = mean(loop.right);
    for (std::size_t i = 0; i < loop.frames(); ++i) {
        loop.left[i] -= l;
        loop.right[i] -= r;
    }
}

void removeDcKeepingEdges(Stereo& cue) {
    subtractShaped(cue.left);
    subtractShaped(cue.right);
}

void fadeEdges(Stereo& sound, double inSeconds, double outSeconds) {
    const std::size_t n = sound.frames();
    const std::size_t fadeIn = framesFor(inSeconds);
    const std::size_t fadeOut = framesFor(outSeconds);
    for (std::size_t i = 0; i < n; ++i) {
        double g = 1.0;
        // A fade of zero frames never enters its branch, so nothing divides by zero.
        if (i < fadeIn) g *= 0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / static_cast<double>(fadeIn));
        const std::size_t fromEnd = n - 1 - i;
        if (fromEnd < fadeOut) g *= 0.5 - 0.5 * std::cos(kPi * static_cast<double>(fromEnd) / static_cast<double>(fadeOut));
        sound.left[i] *= g;
        sound.right[i] *= g;
    }
}

}  // namespace synth
