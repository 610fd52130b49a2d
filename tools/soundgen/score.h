#pragma once
// The music as notes: tempo and form of the loop, and every note and drum hit
// in it, in frames from the first downbeat. The mixing desk in music.cpp
// turns this into sound.

#include <cstddef>
#include <vector>

#include "instruments.h"

namespace synth {

// 135 beats a minute makes a sixteenth exactly 2450 frames, so every note and
// every bar line of the loop falls on a whole frame.
constexpr std::size_t kFramesPerStep = 2450;
constexpr std::size_t kStepsPerBar = 16;
constexpr std::size_t kFramesPerBar = kFramesPerStep * kStepsPerBar;
constexpr std::size_t kBars = 16;
constexpr std::size_t kLoopFrames = kFramesPerBar * kBars;

// The electric zip that leads into the second half lasts this long.
constexpr std::size_t kRiserSteps = 8;

struct Score {
    std::vector<Note> lead;
    std::vector<Note> bells;
    std::vector<Note> bass;
    std::vector<Note> pad;
    std::vector<Note> arp;
    std::vector<Hit> kicks;
    std::vector<Hit> snares;
    std::vector<Hit> closedHats;
    std::vector<Hit> openHats;
    std::vector<Hit> crashes;
    std::vector<Hit> risers;
};

Score writeScore();

}  // namespace synth
