#pragma once
// The instruments of the game's sound: each renders one note or one hit into
// a stereo buffer, starting at a frame, and adds to what is already there.
// Voices that use noise seed it from their own start frame, so every hit
// sounds a little different from its neighbours and the same on every build.

#include <cstddef>

#include "buffer.h"

namespace synth {

struct Note {
    std::size_t start;  // frame of the note-on
    double gate;        // seconds held before the release begins
    double pitch;       // MIDI note number, fractional for bends
    double velocity;    // 0..1
    double pan;         // -1 left .. +1 right
};

struct Hit {
    std::size_t start;
    double velocity;
    double pan;
};

// Melodic voices.
void leadVoice(Stereo& out, const Note& note);   // pulse and detuned saws, filter sweep, delayed vibrato
void bassVoice(Stereo& out, const Note& note);   // plucked, filtered saw with a clean sine underneath
void padVoice(Stereo& out, const Note& note);    // three detuned saws, spread wide, slow and soft
void chipPluck(Stereo& out, const Note& note);   // the short square-wave blip of an arpeggio
void chimeVoice(Stereo& out, const Note& note);  // bright pluck with a ringing octave shimmer

// Percussion.
void kickDrum(Stereo& out, const Hit& hit);
void snareDrum(Stereo& out, const Hit& hit);
void hiHat(Stereo& out, const Hit& hit, double decaySeconds);  // short is closed, long is open
void crashCymbal(Stereo& out, const Hit& hit);
// An electric zip rising through `seconds`: crackle over a climbing buzz.
void sparkRiser(Stereo& out, const Hit& hit, double seconds);

}  // namespace synth
