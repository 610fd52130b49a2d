#include "score.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

namespace synth {

namespace {

// The tune, in C major: sixteen bars in two halves. The first half states the
// tune over a light, skipping groove, and the chip arpeggio joins for its
// second four bars; the second half lifts it with a four-on-the-floor beat,
// open hats, octave bass and a bell doubling the tune, and ends on a short
// stop so that the return to bar 1 lands like a fresh start.

// Each bar is one line: note name and octave, then its length in sixteenths;
// "r" is a rest.
const char* const kMelody[kBars] = {
    // First half: a question and its answer, twice.
    "C6:3 G5:1 E5:2 G5:2 A5:2 G5:2 E5:2 D5:2",  // C
    "E5:4 G5:2 B5:6 A5:2 G5:2",                 // Em
    "A5:3 C6:1 A5:2 F5:2 G5:2 A5:2 C6:4",       // F
    "B5:4 D6:2 B5:2 G5:6 r:2",                  // G
    "C6:3 G5:1 E5:2 G5:2 A5:2 G5:2 E5:2 D5:2",  // C
    "E5:4 G5:2 B5:4 E6:2 D6:2 B5:2",            // Em
    "C6:3 A5:1 F5:2 A5:2 D6:3 C6:1 A5:4",       // Dm7
    "B5:6 A5:2 G5:2 A5:2 B5:2 D6:2",            // G
    // Second half: higher, longer notes, then a climb in sequence.
    "C6:6 A5:2 C6:2 D6:2 C6:2 A5:2",            // F
    "B5:6 G5:2 B5:2 D6:2 E6:2 D6:2",            // G
    "E6:6 D6:2 B5:2 G5:2 B5:2 D6:2",            // Em
    "C6:6 B5:2 A5:4 E5:4",                      // Am
    "F5:2 A5:2 D6:4 C6:2 A5:2 F5:2 A5:2",       // Dm
    "G5:2 B5:2 D6:4 E6:2 D6:2 B5:2 G5:2",       // G
    "E6:4 D6:2 C6:2 A5:4 G5:2 A5:2",            // C, F
    "C6:4 G5:2 C6:2 D6:6 r:2",                  // Gsus4, G
};

// One chord per half bar.
const char* const kHarmony[kBars][2] = {
    {"C", "C"},   {"Em", "Em"}, {"F", "F"},   {"G", "G"},   {"C", "C"},   {"Em", "Em"},
    {"Dm7", "Dm7"}, {"G", "G"}, {"F", "F"},   {"G", "G"},   {"Em", "Em"}, {"Am", "Am"},
    {"Dm", "Dm"}, {"G", "G"},   {"C", "F"},   {"Gsus", "G"},
};

// How each chord is played: the bass root, the pad's close voicing (voiced to
// move as little as possible from chord to chord) and four arpeggio tones.
struct Voicing {
    const char* name;
    int root;
    int pad[4];
    int padCount;
    int arp[4];
};

const Voicing kVoicings[] = {
    {"C", 36, {52, 55, 60, 0}, 3, {60, 64, 67, 72}},
    {"Em", 40, {52, 55, 59, 0}, 3, {59, 64, 67, 71}},
    {"F", 41, {53, 57, 60, 0}, 3, {60, 65, 69, 72}},
    {"G", 43, {50, 55, 59, 0}, 3, {59, 62, 67, 71}},
    {"Dm7", 38, {50, 53, 57, 60}, 4, {60, 62, 65, 69}},
    {"Am", 45, {52, 57, 60, 0}, 3, {60, 64, 69, 72}},
    {"Dm", 38, {50, 53, 57, 0}, 3, {62, 65, 69, 74}},
    {"Gsus", 43, {50, 55, 60, 0}, 3, {60, 62, 67, 72}},
};

const Voicing& voicing(const char* name) {
    for (const Voicing& v : kVoicings)
        if (std::strcmp(v.name, name) == 0) return v;
    std::abort();  // a chord in kHarmony without a voicing: a typo in this file
}

const Voicing& chordAt(std::size_t bar, std::size_t step) { return voicing(kHarmony[bar][step < 8 ? 0 : 1]); }

std::size_t frameOf(std::size_t bar, std::size_t step) { return (bar * kStepsPerBar + step) * kFramesPerStep; }

double secondsOf(double steps) { return steps * static_cast<double>(kFramesPerStep) / kSampleRate; }

bool secondHalf(std::size_t bar) { return bar >= kBars / 2; }
bool lastBar(std::size_t bar) { return bar == kBars - 1; }
bool endOfFirstHalf(std::size_t bar) { return bar == kBars / 2 - 1; }

// "C6" is MIDI 84, "F#4" 66, "Bb3" 58.
int parsePitch(const std::string& name) {
    static const int kLetters[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    int pc = kLetters[std::toupper(static_cast<unsigned char>(name[0])) - 'A'];
    std::size_t i = 1;
    if (i < name.size() && name[i] == '#') pc += 1, ++i;
    else if (i < name.size() && name[i] == 'b') pc -= 1, ++i;
    return 12 * (std::atoi(name.c_str() + i) + 1) + pc;
}

void writeMelody(Score& score) {
    for (std::size_t bar = 0; bar < kBars; ++bar) {
        std::size_t step = 0;
        const std::string line = kMelody[bar];
        std::size_t pos = 0;
        while (pos < line.size()) {
            std::size_t end = line.find(' ', pos);
            if (end == std::string::npos) end = line.size();
            const std::string token = line.substr(pos, end - pos);
            pos = end + 1;
            const std::size_t colon = token.find(':');
            const std::string name = token.substr(0, colon);
            const std::size_t length = static_cast<std::size_t>(std::atoi(token.c_str() + colon + 1));
            if (name != "r") {
                const double velocity = (step % 4 == 0 ? 0.92 : 0.82) * (secondHalf(bar) ? 1.0 : 0.94);
                // Slightly detached, so repeated notes re-strike and runs stay crisp.
                const double gate = secondsOf(static_cast<double>(length)) - 0.035;
                const double pitch = static_cast<double>(parsePitch(name));
                score.lead.push_back({frameOf(bar, step), gate, pitch, velocity, 0.0});
                // In the second half a chip bell doubles the tune an octave up.
                if (secondHalf(bar)) score.bells.push_back({frameOf(bar, step), 0.05, pitch + 12.0, velocity * 0.6, 0.3});
            }
            step += length;
        }
        if (step != kStepsPerBar) std::abort();  // a bar of the tune that does not add up
    }
}

// The bass: a syncopated 3+3+2 figure in the first half, driving octaves in
// the second. The last eighth of the loop is left silent for the stop.
void writeBass(Score& score) {
    struct Step {
        std::size_t step;
        std::size_t length;
        int interval;
    };
    const Step groove[] = {{0, 3, 0}, {3, 3, 0}, {6, 2, 12}, {8, 2, 0}, {10, 2, 7}, {12, 2, 12}, {14, 2, 0}};
    const Step octaves[] = {{0, 2, 0}, {2, 2, 12}, {4, 2, 0}, {6, 2, 12}, {8, 2, 0}, {10, 2, 12}, {12, 2, 0}, {14, 2, 12}};
    for (std::size_t bar = 0; bar < kBars; ++bar) {
        const Step* begin = secondHalf(bar) ? octaves : groove;
        const std::size_t count = secondHalf(bar) ? std::size(octaves) : std::size(groove);
        for (std::size_t k = 0; k < count; ++k) {
            const Step& s = begin[k];
            if (lastBar(bar) && s.step >= 14) continue;
            const double velocity = s.step % 8 == 0 ? 1.0 : (s.interval == 12 ? 0.78 : 0.88);
            const double gate = secondsOf(static_cast<double>(s.length) * 0.72);
            const double pitch = static_cast<double>(chordAt(bar, s.step).root + s.interval);
            score.bass.push_back({frameOf(bar, s.step), gate, pitch, velocity, 0.0});
        }
    }
}

// The pad holds each chord until the next one, tied across bar lines; in the
// last bar it lets go early for the stop.
void writePad(Score& score) {
    std::size_t half = 0;
    const std::size_t halves = kBars * 2;
    while (half < halves) {
        const char* name = kHarmony[half / 2][half % 2];
        std::size_t end = half + 1;
        while (end < halves && std::strcmp(kHarmony[end / 2][end % 2], name) == 0) ++end;
        double steps = static_cast<double>((end - half) * 8);
        if (end == halves) steps -= 4.0;
        const Voicing& v = voicing(name);
        for (int k = 0; k < v.padCount; ++k)
            score.pad.push_back({frameOf(half / 2, (half % 2) * 8), secondsOf(steps) - 0.01,
                                 static_cast<double>(v.pad[k]), 0.8, 0.0});
        half = end;
    }
}

// The chip arpeggio joins in the second four bars and plays to the stop,
// bouncing between the speakers on alternate sixteenths.
void writeArpeggio(Score& score) {
    const int contour[8] = {0, 1, 2, 3, 1, 2, 3, 2};
    for (std::size_t bar = 4; bar < kBars; ++bar) {
        for (std::size_t step = 0; step < kStepsPerBar; ++step) {
            if (lastBar(bar) && step >= 12) break;
            const Voicing& v = chordAt(bar, step);
            const double accent = step % 4 == 0 ? 1.0 : 0.75;
            const double velocity = accent * (secondHalf(bar) ? 1.0 : 0.7);
            const double pan = step % 2 == 0 ? -0.5 : 0.5;
            score.arp.push_back({frameOf(bar, step), secondsOf(0.5), static_cast<double>(v.arp[contour[step % 8]]),
                                 velocity, pan});
        }
    }
}

void writeDrums(Score& score) {
    const double hatPan = 0.3;
    const double openPan = -0.25;
    for (std::size_t bar = 0; bar < kBars; ++bar) {
        const bool lift = secondHalf(bar);
        for (std::size_t step = 0; step < kStepsPerBar; ++step) {
            const std::size_t at = frameOf(bar, step);
            // Kick: a skipping pattern first, then four on the floor.
            bool kick = lift ? step % 4 == 0 : (step == 0 || step == 8 || step == 10);
            if (lastBar(bar) && step == 12) kick = false;
            if (endOfFirstHalf(bar) && step == 10) kick = false;
            if (kick) score.kicks.push_back({at, step == 0 ? 1.0 : 0.9, 0.0});

            // Snare on the backbeat; a roll leads into the second half and
            // another into the stop at the end of the loop.
            const bool backbeat = step == 4 || step == 12;
            if (endOfFirstHalf(bar) && step >= 12) {
                score.snares.push_back({at, 0.45 + 0.13 * static_cast<double>(step - 12), 0.05});
            } else if (lastBar(bar) && step >= 8) {
                static const double roll[8] = {0.55, 0.0, 0.65, 0.75, 0.95, 0.0, 0.0, 0.0};
                if (roll[step - 8] > 0.0) score.snares.push_back({at, roll[step - 8], 0.05});
            } else if (backbeat) {
                score.snares.push_back({at, 0.9, 0.05});
            }

            // Hats: eighths, then sixteenths, then sixteenths around open
            // hats on the off-beats. Silent through the stop.
            if (lastBar(bar) && step >= 13) continue;
            if (lift) {
                if (step % 4 == 2)
                    score.openHats.push_back({at, 0.5, openPan});
                else
                    score.closedHats.push_back({at, step % 4 == 0 ? 0.55 : 0.32, hatPan});
            } else if (bar < 4) {
                if (step % 2 == 0) score.closedHats.push_back({at, step % 4 == 2 ? 0.75 : 0.5, hatPan});
            } else {
                static const double feel[4] = {0.55, 0.3, 0.8, 0.3};
                score.closedHats.push_back({at, feel[step % 4], hatPan});
            }
        }
    }
    score.crashes.push_back({frameOf(0, 0), 0.55, -0.35});
    score.crashes.push_back({frameOf(kBars / 2, 0), 0.75, -0.35});
    score.risers.push_back({frameOf(kBars / 2 - 1, kStepsPerBar - kRiserSteps), 0.6, 0.0});
}

}  // namespace

Score writeScore() {
    Score score;
    writeMelody(score);
    writeBass(score);
    writePad(score);
    writeArpeggio(score);
    writeDrums(score);
    return score;
}

}  // namespace synth
