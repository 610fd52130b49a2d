#include "cues.h"

#include <cmath>

#include "dsp.h"
#include "effects.h"
#include "instruments.h"
#include "mastering.h"

namespace synth {

namespace {

double secondsAt(std::size_t i) { return static_cast<double>(i) / kSampleRate; }

// How a cue is finished. Levels are set against the loudness of the music,
// which peaks at -6 dBFS: the rotate click and the circuit zap play over it and must cut
// through; the stage-end phrases play alone after the music stops. Every cue
// stays a few dB under full scale, as the mixer adds cue and music together.
// `drive` rounds off the few sharp peaks of noisy cues so that their body can
// come up to the level of the others.
struct Finish {
    double roomMix;
    double roomSeconds;
    double fadeOutSeconds;
    double drive;
    double peakDb;
};

Stereo finish(Stereo dry, const Finish& how) {
    if (how.roomMix > 0.0) {
        const Stereo room = reverb(dry, how.roomSeconds, 6000.0, 8.0);
        dry.mixIn(room, how.roomMix);
    }
    if (how.drive > 0.0) {
        const double peak = peakLevel(dry);
        for (std::size_t i = 0; i < dry.frames(); ++i) {
            dry.left[i] = softClip(dry.left[i] / peak, how.drive);
            dry.right[i] = softClip(dry.right[i] / peak, how.drive);
        }
    }
    fadeEdges(dry, 0.002, how.fadeOutSeconds);
    removeDcKeepingEdges(dry);
    normaliseTo(dry, how.peakDb);
    return dry;
}

}  // namespace

// Two quick tones rising a fifth, each dropping into its pitch from a little
// above, which gives the attack its sparkle; square and sine for brightness
// with body.
Stereo makeSelect() {
    Stereo s(framesFor(0.17));
    struct Blip {
        double start, hz, pan, level;
    };
    const Blip blips[2] = {{0.0, noteHz(88.0), -0.2, 0.8}, {0.048, noteHz(95.0), 0.2, 1.0}};
    for (const Blip& b : blips) {
        Osc square(0.0), sine(0.0);
        Svf soften;
        const PanGains place = panGains(b.pan);
        const std::size_t start = framesFor(b.start);
        for (std::size_t i = 0; start + i < s.frames(); ++i) {
            const double t = secondsAt(i);
            const double hz = b.hz * semitones(4.0 * std::exp(-t / 0.006));
            const double tone = soften.lowpass(0.5 * square.pulse(hz, 0.5), 6500.0, 0.7) + 0.6 * sine.sine(hz);
            const double env = smoothStep(0.0, 0.002, t) * std::exp(-t / 0.045);
            s.addPanned(start + i, tone * env * b.level, place);
        }
    }
    return finish(s, {0.18, 0.25, 0.03, 0.0, -4.0});
}

// A ratchet: a sharp tick of band-passed noise with two metallic partials
// ringing briefly, a small knock of body, then a lighter second click as the
// tile settles into place.
Stereo makeRotate() {
    Stereo s(framesFor(0.095));
    Rng rng(0xC11C);
    struct Click {
        double start, pitch, pan, level;
    };
    const Click clicks[2] = {{0.0, 1.0, -0.15, 1.0}, {0.034, 0.82, 0.15, 0.55}};
    for (const Click& c : clicks) {
        Svf snap;
        Osc partialA(0.0), partialB(0.0), knock(0.0);
        const PanGains place = panGains(c.pan);
        const std::size_t start = framesFor(c.start);
        for (std::size_t i = 0; start + i < s.frames(); ++i) {
            const double t = secondsAt(i);
            const double attack = smoothStep(0.0, 0.0004, t);
            const double noise = snap.bandpass(rng.bipolar(), 4200.0 * c.pitch, 1.2) * std::exp(-t / 0.0022);
            const double ring = 0.35 * partialA.sine(2350.0 * c.pitch) * std::exp(-t / 0.011) +
                                0.22 * partialB.sine(3710.0 * c.pitch) * std::exp(-t / 0.007);
            const double body = 0.3 * knock.sine(190.0 * c.pitch) * std::exp(-t / 0.014);
            s.addPanned(start + i, (1.6 * noise + ring + body) * attack * c.level, place);
        }
    }
    return finish(s, {0.12, 0.2, 0.012, 2.0, -4.0});
}

// Current through the wire: a buzzing pair of detuned oscillators sweeping up
// three octaves through a resonant filter that follows them, crackling
// sparks on top, moving from left to right. It ends in a bright glint, the
// bulbs coming on.
Stereo makeClosed() {
    const double length = 0.44;
    const double sweep = 0.34;
    Stereo s(framesFor(length));
    Rng rng(0x2A9);
    Osc saw(0.0), pulse(0.4), hum(0.0);
    Svf resonance, crackleTone;
    for (std::size_t i = 0; i < s.frames(); ++i) {
        const double t = secondsAt(i);
        const double progress = std::fmin(t / sweep, 1.0);
        const double hz = 150.0 * std::pow(8.0, progress * (2.0 - progress));
        // Mains-like flutter in the amplitude makes it buzz rather than sing.
        const double flutter = 0.75 + 0.25 * hum.pulse(55.0 + 40.0 * progress, 0.5);
        const double raw = 0.55 * saw.saw(hz) + 0.45 * pulse.pulse(hz * 1.009, 0.3);
        const double zap = resonance.lowpass(raw, hz * 3.0 + 400.0, 2.8) * flutter;
        const double sparkChance = 0.004 + 0.03 * (1.0 - progress);
        const double spark = rng.uniform() < sparkChance ? rng.bipolar() * 6.0 : 0.0;
        const double crackle = crackleTone.bandpass(spark, 3000.0 + 2000.0 * progress, 2.5);
        // Full strength through the sweep, then dying away under the glint.
        const double fall = t > sweep - 0.03 ? std::exp(-(t - (sweep - 0.03)) / 0.035) : 1.0;
        const double env = smoothStep(0.0, 0.004, t) * fall;
        s.addPanned(i, (0.8 * zap + 0.5 * crackle) * env, panGains(-0.55 + 1.1 * progress));
    }
    // The glint: two high partials ringing out over the end of the sweep.
    Osc glintA(0.0), glintB(0.0);
    const std::size_t glintStart = framesFor(sweep - 0.03);
    for (std::size_t i = 0; glintStart + i < s.frames(); ++i) {
        const double t = secondsAt(i);
        const double env = smoothStep(0.0, 0.003, t) * std::exp(-t / 0.07);
        const double v = 0.45 * glintA.sine(noteHz(100.0)) + 0.25 * glintB.sine(noteHz(107.0));
        s.addPanned(glintStart + i, v * env, panGains(0.4));
    }
    return finish(s, {0.2, 0.4, 0.05, 2.0, -2.0});
}

// C major climbing over an octave and a third, left to right, each note
// ringing on under the next; the top note is held longest, its octave shimmer
// lingering over a soft chord.
Stereo makeWin() {
    const double length = 1.05;
    Stereo s(framesFor(length + 0.6));
    const double pitches[5] = {72.0, 76.0, 79.0, 84.0, 88.0};
    for (int k = 0; k < 5; ++k) {
        const double start = 0.075 * k;
        const bool top = k == 4;
        chimeVoice(s, {framesFor(start), top ? 0.45 : 0.07, pitches[k], top ? 0.9 : 0.75, -0.6 + 0.3 * k});
    }
    for (double p : {60.0, 64.0, 67.0}) padVoice(s, {framesFor(0.3), 0.45, p, 0.35, 0.0});
    s.left.resize(framesFor(length));
    s.right.resize(framesFor(length));
    return finish(s, {0.22, 0.8, 0.16, 1.5, -2.5});
}

// C minor falling: G, E flat, D, then a long C that sags as the power fails,
// over a low hum sinking away beneath it.
Stereo makeLose() {
    const double length = 1.22;
    Stereo s(framesFor(length));
    struct Step {
        double start, gate, pitch;
    };
    const Step phrase[4] = {{0.0, 0.16, 67.0}, {0.19, 0.16, 63.0}, {0.38, 0.16, 62.0}, {0.57, 0.5, 60.0}};
    for (const Step& n : phrase) {
        // Each side has its own pair of oscillators, a few cents apart, so the
        // phrase is wide without moving off centre.
        Osc triL(0.0), triR(0.5), squareL(0.25), squareR(0.75);
        Svf toneL, toneR;
        const Envelope amp{0.008, 0.25, 0.7, 0.09};
        const std::size_t start = framesFor(n.start);
        const bool last = &n == &phrase[3];
        const std::size_t frames = framesFor(amp.length(n.gate));
        for (std::size_t i = 0; i < frames; ++i) {
            const double t = secondsAt(i);
            const double sag = last ? -1.0 * smoothStep(0.2, 0.6, t) : 0.0;
            const double vibrato = 0.12 * smoothStep(0.1, 0.3, t) * std::sin(2.0 * kPi * 5.0 * t);
            const double hz = noteHz(n.pitch + sag + vibrato);
            const double cutoff = 2600.0 - (last ? 1600.0 * smoothStep(0.0, 0.6, t) : 0.0);
            const double e = amp.level(t, n.gate);
            const double hzL = hz * cents(-5.0);
            const double hzR = hz * cents(5.0);
            const double l = toneL.lowpass(0.6 * triL.triangle(hzL) + 0.4 * squareL.pulse(hzL, 0.5), cutoff, 0.8);
            const double r = toneR.lowpass(0.6 * triR.triangle(hzR) + 0.4 * squareR.pulse(hzR, 0.5), cutoff, 0.8);
            s.add(start + i, l * e, r * e);
        }
    }
    Osc low(0.0);
    for (std::size_t i = 0; i < s.frames(); ++i) {
        const double t = secondsAt(i);
        const double hz = 110.0 * std::pow(0.25, t / length);
        const double env = smoothStep(0.0, 0.15, t) * (1.0 - smoothStep(0.5, length, t)) * 0.35;
        s.addPanned(i, low.sine(hz) * env, panGains(0.0));
    }
    return finish(s, {0.2, 0.9, 0.2, 0.0, -7.0});
}

}  // namespace synth
