#include "instruments.h"

#include <cmath>

#include "dsp.h"

namespace synth {

namespace {

double secondsAt(std::size_t i) { return static_cast<double>(i) / kSampleRate; }

// A distinct, repeatable noise seed for each voice and start frame.
std::uint64_t seedFor(std::uint64_t voice, std::size_t start) {
    return voice * 0x100000001B3ull ^ (static_cast<std::uint64_t>(start) + 0x5EED);
}

}  // namespace

// The lead: a 25% pulse for the chiptune edge, with a saw detuned a little
// sharp on the left and flat on the right so it is wide and alive. Its filter
// opens on each attack and settles, and vibrato eases in on longer notes.
void leadVoice(Stereo& out, const Note& note) {
    const Envelope amp{0.006, 0.30, 0.72, 0.07};
    const Envelope bright{0.002, 0.16, 0.30, 0.10};
    const double base = noteHz(note.pitch);
    const PanGains place = panGains(note.pan);
    Osc pulse(0.0), sharp(0.37), flat(0.71);
    Svf filterL, filterR;
    const std::size_t frames = framesFor(amp.length(note.gate));
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = secondsAt(i);
        const double vibDepth = 0.16 * smoothStep(0.16, 0.40, t);
        const double hz = base * semitones(vibDepth * std::sin(2.0 * kPi * 5.4 * t));
        const double p = pulse.pulse(hz, 0.25);
        const double a = sharp.saw(hz * cents(6.0));
        const double b = flat.saw(hz * cents(-6.0));
        const double cutoff = base * 2.0 + 3400.0 * bright.level(t, note.gate);
        const double e = amp.level(t, note.gate) * note.velocity;
        const double l = softClip(filterL.lowpass(0.55 * p + 0.45 * a, cutoff, 0.9), 1.3) * e;
        const double r = softClip(filterR.lowpass(0.55 * p + 0.45 * b, cutoff, 0.9), 1.3) * e;
        out.add(note.start + i, l * place.left * 1.414, r * place.right * 1.414);
    }
}

// The bass: a saw and a square through a resonant low-pass that snaps shut
// after each attack, for a round pluck, plus a pure sine at the same pitch
// that carries the weight without muddying the mix.
void bassVoice(Stereo& out, const Note& note) {
    const Envelope amp{0.003, 0.25, 0.65, 0.035};
    const Envelope pluck{0.001, 0.085, 0.05, 0.05};
    const double hz = noteHz(note.pitch);
    const PanGains place = panGains(note.pan);
    Osc saw(0.0), square(0.25), sub(0.0);
    Svf filter;
    const std::size_t frames = framesFor(amp.length(note.gate));
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = secondsAt(i);
        const double cutoff = 160.0 + hz * 1.5 + 1500.0 * pluck.level(t, note.gate) * note.velocity;
        const double body = filter.lowpass(0.6 * saw.saw(hz) + 0.35 * square.pulse(hz, 0.5), cutoff, 1.4);
        const double v = softClip(body + 0.55 * sub.sine(hz), 1.4);
        out.addPanned(note.start + i, v * amp.level(t, note.gate) * note.velocity, place);
    }
}

// The pad: three saws a few cents apart, left, centre and right, through a
// soft low-pass that breathes slowly. It sits under everything as a warm bed.
void padVoice(Stereo& out, const Note& note) {
    const Envelope amp{0.14, 1.2, 0.85, 0.22};
    const double hz = noteHz(note.pitch);
    Rng rng(seedFor(3, note.start) + static_cast<std::uint64_t>(note.pitch * 16.0));
    Osc voices[3] = {Osc(rng.uniform()), Osc(rng.uniform()), Osc(rng.uniform())};
    const double detune[3] = {cents(-11.0), 1.0, cents(11.0)};
    const PanGains spread[3] = {panGains(note.pan - 0.65), panGains(note.pan), panGains(note.pan + 0.65)};
    Svf filterL, filterR;
    const std::size_t frames = framesFor(amp.length(note.gate));
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = secondsAt(i);
        double l = 0.0;
        double r = 0.0;
        for (int v = 0; v < 3; ++v) {
            const double s = voices[v].saw(hz * detune[v]);
            l += s * spread[v].left;
            r += s * spread[v].right;
        }
        const double cutoff = 1300.0 + 350.0 * std::sin(2.0 * kPi * 0.7 * t);
        const double e = amp.level(t, note.gate) * note.velocity * 0.5;
        out.add(note.start + i, filterL.lowpass(l, cutoff, 0.75) * e, filterR.lowpass(r, cutoff, 0.75) * e);
    }
}

// The arpeggio blip: a narrow pulse that is almost all attack, the sound of
// an old console chirping through chord tones.
void chipPluck(Stereo& out, const Note& note) {
    const Envelope amp{0.002, 0.075, 0.0, 0.03};
    const double hz = noteHz(note.pitch);
    const PanGains place = panGains(note.pan);
    Osc osc(0.0);
    Svf filter;
    const std::size_t frames = framesFor(amp.length(note.gate));
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = secondsAt(i);
        const double v = filter.lowpass(osc.pulse(hz, 0.125), 4200.0, 0.7);
        out.addPanned(note.start + i, v * amp.level(t, note.gate) * note.velocity, place);
    }
}

// A bright plucked tone with a sine an octave up that rings on after the
// pluck has faded: the glint in the cues.
void chimeVoice(Stereo& out, const Note& note) {
    const Envelope amp{0.002, 0.22, 0.0, 0.10};
    const Envelope ring{0.004, 0.55, 0.0, 0.20};
    const Envelope bright{0.001, 0.06, 0.1, 0.05};
    const double hz = noteHz(note.pitch);
    const PanGains place = panGains(note.pan);
    Osc body(0.0), detuned(0.5), octave(0.0);
    Svf filter;
    const std::size_t frames = framesFor(ring.length(note.gate + 0.6));
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = secondsAt(i);
        const double cutoff = hz * 1.5 + 5000.0 * bright.level(t, note.gate);
        const double pluck = filter.lowpass(0.6 * body.pulse(hz, 0.25) + 0.4 * detuned.saw(hz * cents(5.0)), cutoff, 0.8);
        const double shimmer = octave.sine(hz * 2.0);
        const double v = pluck * amp.level(t, note.gate) + 0.45 * shimmer * ring.level(t, note.gate + 0.6);
        out.addPanned(note.start + i, v * note.velocity, place);
    }
}

// The kick: a sine whose pitch drops fast from a knock to a low thump, a tiny
// burst of filtered noise for the beater, and a touch of saturation.
void kickDrum(Stereo& out, const Hit& hit) {
    Rng rng(seedFor(11, hit.start));
    Osc body(0.0);
    OnePole clickTone;
    const PanGains place = panGains(hit.pan);
    const std::size_t frames = framesFor(0.40);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = secondsAt(i);
        const double hz = 47.0 + 115.0 * std::exp(-t / 0.028);
        const double attack = smoothStep(0.0, 0.0015, t);
        const double release = 1.0 - smoothStep(0.34, 0.40, t);
        const double thump = body.sine(hz) * std::exp(-t / 0.20) * attack * release;
        const double click = clickTone.highpass(rng.bipolar(), 1800.0) * std::exp(-t / 0.0025) * attack;
        out.addPanned(hit.start + i, softClip(thump + 0.22 * click, 1.6) * hit.velocity, place);
    }
}

// The snare: two drum-head tones that fall a little in pitch, under a
// brighter wash of band-passed noise for the wires.
void snareDrum(Stereo& out, const Hit& hit) {
    Rng rng(seedFor(13, hit.start));
    Osc head1(0.0), head2(0.0);
    Svf wires, air;
    const PanGains place = panGains(hit.pan);
    const std::size_t frames = framesFor(0.32);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = secondsAt(i);
        const double attack = smoothStep(0.0, 0.001, t);
        const double release = 1.0 - smoothStep(0.26, 0.32, t);
        const double drop = 1.0 + 0.12 * std::exp(-t / 0.015);
        const double tone = (0.6 * head1.sine(182.0 * drop) + 0.3 * head2.sine(331.0 * drop)) * std::exp(-t / 0.045);
        const double n = rng.bipolar();
        const double noise = 0.7 * wires.bandpass(n, 3600.0, 0.55) + 0.45 * air.highpass(n, 6500.0, 0.7);
        const double v = (0.6 * tone + 0.9 * noise * std::exp(-t / 0.10)) * attack * release;
        out.addPanned(hit.start + i, v * hit.velocity, place);
    }
}

// Cymbals: high-passed noise with a metallic ring from a cluster of
// inharmonic square waves, the way the old drum machines built them.
namespace {

class Metal {
public:
    double next() {
        static const double ratios[6] = {2.0, 3.0, 4.16, 5.43, 6.79, 8.21};
        double s = 0.0;
        for (int k = 0; k < 6; ++k) s += oscs_[k].pulse(317.0 * ratios[k], 0.5);
        return s / 6.0;
    }

private:
    Osc oscs_[6] = {Osc(0.0), Osc(0.13), Osc(0.29), Osc(0.41), Osc(0.57), Osc(0.73)};
};

}  // namespace

void hiHat(Stereo& out, const Hit& hit, double decaySeconds) {
    Rng rng(seedFor(17, hit.start));
    Metal metal;
    Svf high, sheen;
    const PanGains place = panGains(hit.pan);
    const double length = decaySeconds * 6.0 + 0.01;
    const std::size_t frames = framesFor(length);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = secondsAt(i);
        const double attack = smoothStep(0.0, 0.0007, t);
        const double release = 1.0 - smoothStep(length * 0.8, length, t);
        const double raw = 0.75 * rng.bipolar() + 0.35 * metal.next();
        const double v = high.highpass(raw, 7000.0, 0.8) + 0.4 * sheen.bandpass(raw, 9300.0, 1.5);
        out.addPanned(hit.start + i, v * std::exp(-t / decaySeconds) * attack * release * hit.velocity, place);
    }
}

void crashCymbal(Stereo& out, const Hit& hit) {
    Rng rng(seedFor(19, hit.start));
    Metal metal;
    Svf high, body;
    const PanGains place = panGains(hit.pan);
    const double length = 2.4;
    const std::size_t frames = framesFor(length);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = secondsAt(i);
        const double attack = smoothStep(0.0, 0.002, t);
        const double release = 1.0 - smoothStep(1.8, length, t);
        const double raw = 0.8 * rng.bipolar() + 0.3 * metal.next();
        const double v = high.highpass(raw, 4200.0, 0.7) + 0.35 * body.bandpass(raw, 6200.0, 0.9);
        const double env = 0.75 * std::exp(-t / 0.45) + 0.25 * std::exp(-t / 0.08);
        out.addPanned(hit.start + i, v * env * attack * release * hit.velocity, place);
    }
}

void sparkRiser(Stereo& out, const Hit& hit, double seconds) {
    Rng rng(seedFor(23, hit.start));
    Osc buzz(0.0), buzz2(0.3);
    Svf tone, crackleTone;
    const std::size_t frames = framesFor(seconds);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = secondsAt(i);
        const double progress = t / seconds;
        const double hz = 220.0 * std::pow(10.0, progress);
        const double fade = smoothStep(0.0, 0.02, t) * (1.0 - smoothStep(seconds - 0.03, seconds, t));
        const double raw = 0.5 * buzz.saw(hz) + 0.5 * buzz2.pulse(hz * 1.006, 0.3);
        double v = tone.bandpass(raw, hz * 2.0, 2.5);
        const double spark = rng.uniform() < 0.002 + 0.02 * progress ? rng.bipolar() * 3.0 : 0.0;
        v += crackleTone.bandpass(spark, 3200.0, 3.0);
        const double env = (0.25 + 0.75 * progress) * fade;
        out.addPanned(hit.start + i, v * env * hit.velocity, panGains(hit.pan + 0.8 * (progress - 0.5)));
    }
}

}  // namespace synth
