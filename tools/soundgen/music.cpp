#include "music.h"

#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

#include "dsp.h"
#include "effects.h"
#include "instruments.h"
#include "mastering.h"

namespace synth {

namespace {

// Long enough for every release, echo and reverb tail to die away (to far
// below the smallest 16-bit step); all of it is folded back onto the start
// of the loop.
constexpr double kTailSeconds = 4.5;

// Peak level of the loop. It sits below the cues, which play over it on the
// same output, so a cue stays clear and the two together rarely reach full
// scale.
constexpr double kMusicPeakDb = -6.0;

// Every part of the arrangement, and the two effect returns, on its own
// track until the mixdown.
struct Buses {
    explicit Buses(std::size_t frames)
        : drums(frames), bass(frames), lead(frames), bells(frames), pad(frames), arp(frames), fx(frames), echoes(frames),
          room(frames) {}
    Stereo drums, bass, lead, bells, pad, arp, fx, echoes, room;
};

// Levels within the drum kit, set by velocity before the kit reaches its bus.
constexpr double kKickLevel = 0.8;
constexpr double kSnareLevel = 1.9;
constexpr double kHatLevel = 0.9;
constexpr double kCrashLevel = 0.6;

// The mixing desk: the level of each track in the final mix.
struct Fader {
    const char* name;
    Stereo Buses::*track;
    double level;
};
const Fader kFaders[] = {
    {"drums", &Buses::drums, 1.0},   {"bass", &Buses::bass, 0.55}, {"lead", &Buses::lead, 0.42},
    {"bells", &Buses::bells, 0.6},   {"pad", &Buses::pad, 0.2},    {"arp", &Buses::arp, 0.32},
    {"fx", &Buses::fx, 0.3},         {"echoes", &Buses::echoes, 0.35}, {"room", &Buses::room, 0.4},
};

Hit scaled(const Hit& hit, double level) { return {hit.start, hit.velocity * level, hit.pan}; }

void play(const Score& score, Buses& buses) {
    for (const Note& n : score.lead) leadVoice(buses.lead, n);
    for (const Note& n : score.bells) chipPluck(buses.bells, n);
    for (const Note& n : score.bass) bassVoice(buses.bass, n);
    for (const Note& n : score.pad) padVoice(buses.pad, n);
    for (const Note& n : score.arp) chipPluck(buses.arp, n);
    for (const Hit& h : score.kicks) kickDrum(buses.drums, scaled(h, kKickLevel));
    for (const Hit& h : score.snares) snareDrum(buses.drums, scaled(h, kSnareLevel));
    for (const Hit& h : score.closedHats) hiHat(buses.drums, scaled(h, kHatLevel), 0.022);
    for (const Hit& h : score.openHats) hiHat(buses.drums, scaled(h, kHatLevel), 0.075);
    for (const Hit& h : score.crashes) crashCymbal(buses.drums, scaled(h, kCrashLevel));
    const double riserSeconds = static_cast<double>(kRiserSteps * kFramesPerStep) / kSampleRate;
    for (const Hit& h : score.risers) sparkRiser(buses.fx, h, riserSeconds);
}

// The pumping of the pad, bass and arpeggio under each kick, as one gain curve
// over the loop. It is computed around the loop, so the kicks near the end
// duck the start as they would when the loop comes round.
std::vector<double> kickDucking(const Score& score) {
    std::vector<double> duck(kLoopFrames, 0.0);
    const std::size_t reach = framesFor(0.5);
    for (const Hit& kick : score.kicks) {
        for (std::size_t i = 0; i < reach; ++i) {
            const double t = static_cast<double>(i) / kSampleRate;
            const double amount = smoothStep(0.0, 0.006, t) * std::exp(-t / 0.11) * kick.velocity;
            double& d = duck[(kick.start + i) % kLoopFrames];
            d = std::fmax(d, amount);
        }
    }
    return duck;
}

void applyDucking(Stereo& bus, const std::vector<double>& duck, double depth) {
    for (std::size_t i = 0; i < bus.frames(); ++i) {
        const double g = 1.0 - depth * duck[i % kLoopFrames];
        bus.left[i] *= g;
        bus.right[i] *= g;
    }
}

// Whole cycles per loop, so that the chorus comes round to where it began.
double loopRate(double wantedHz) {
    const double loopSeconds = static_cast<double>(kLoopFrames) / kSampleRate;
    return std::round(wantedHz * loopSeconds) / loopSeconds;
}

Stereo sum(std::initializer_list<std::pair<const Stereo*, double>> parts, std::size_t frames) {
    Stereo out(frames);
    for (const auto& [bus, gain] : parts) out.mixIn(*bus, gain);
    return out;
}

// Everything that rang past the end of the loop is added back onto its start:
// playing the loop over and over then sounds exactly like one endless
// performance, with no seam where it comes round.
Stereo foldIntoLoop(const Stereo& long_) {
    Stereo loop(kLoopFrames);
    for (std::size_t i = 0; i < long_.frames(); ++i) {
        loop.left[i % kLoopFrames] += long_.left[i];
        loop.right[i % kLoopFrames] += long_.right[i];
    }
    return loop;
}

// Starts the file kLoopLead frames before the downbeat, and brings the signal
// to exact zero at the loop point with a dip of under 3 ms. The stop puts
// little more than reverb there, so the dip is not heard, and the file both
// starts from silence and comes round without a click.
Stereo placeLoopPoint(const Stereo& loop) {
    constexpr std::size_t kDip = 64;
    Stereo out(kLoopFrames);
    for (std::size_t i = 0; i < kLoopFrames; ++i) {
        const std::size_t from = (i + kLoopFrames - kLoopLead) % kLoopFrames;
        double g = 1.0;
        const std::size_t distance = i < kLoopFrames - i ? i : kLoopFrames - i;
        if (distance < kDip) {
            const double s = std::sin(0.5 * kPi * static_cast<double>(distance) / kDip);
            g = s * s;
        }
        out.left[i] = loop.left[from] * g;
        out.right[i] = loop.right[from] * g;
    }
    return out;
}

// The whole performance on separate tracks, with the pumping, chorus, echoes
// and room already applied; `frames` leaves room for the tails.
Buses perform(const Score& score, std::size_t frames) {
    Buses buses(frames);
    play(score, buses);

    const std::vector<double> duck = kickDucking(score);
    applyDucking(buses.pad, duck, 0.55);
    applyDucking(buses.bass, duck, 0.25);
    applyDucking(buses.arp, duck, 0.3);
    chorus(buses.pad, 11.0, 3.5, loopRate(0.3), 0.45);

    // Echoes on the dotted eighth for the tune and the arpeggio.
    const Stereo echoSend = sum({{&buses.lead, 0.28}, {&buses.bells, 0.4}, {&buses.arp, 0.4}}, frames);
    buses.echoes = pingPong(echoSend, 3 * kFramesPerStep, 0.38, 2800.0);

    const Stereo roomSend = sum({{&buses.lead, 0.22}, {&buses.pad, 0.3}, {&buses.drums, 0.12},
                                 {&buses.bells, 0.3}, {&buses.arp, 0.25}, {&buses.fx, 0.4}, {&buses.echoes, 0.3}},
                                frames);
    buses.room = reverb(roomSend, 1.5, 5200.0, 18.0);
    return buses;
}

Stereo mixdown(const Buses& buses) {
    const std::size_t frames = buses.drums.frames();
    Stereo mix(frames);
    for (const Fader& f : kFaders) mix.mixIn(buses.*f.track, f.level);
    OnePole rumbleL, rumbleR;
    for (std::size_t i = 0; i < frames; ++i) {
        mix.left[i] = rumbleL.highpass(mix.left[i], 24.0);
        mix.right[i] = rumbleR.highpass(mix.right[i], 24.0);
    }
    return mix;
}

}  // namespace

Stereo renderMusic() {
    const Score score = writeScore();
    const Stereo mix = mixdown(perform(score, kLoopFrames + framesFor(kTailSeconds)));
    Stereo loop = foldIntoLoop(mix);
    // Glue: round off the few highest peaks of the summed loop. Done after
    // folding, sample by sample, so the loop stays a loop.
    const double peak = peakLevel(loop);
    for (std::size_t i = 0; i < kLoopFrames; ++i) {
        loop.left[i] = softClip(loop.left[i] / peak, 1.4);
        loop.right[i] = softClip(loop.right[i] / peak, 1.4);
    }
    removeDc(loop);
    Stereo out = placeLoopPoint(loop);
    normaliseTo(out, kMusicPeakDb);
    return out;
}

}  // namespace synth
