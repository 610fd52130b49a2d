#pragma once
// The last touches before a sound is written: level, DC and edges. Every cue
// and the music loop pass through these so that none clips, none carries a
// DC offset and none starts or stops with a click.

#include "buffer.h"

namespace synth {

double peakLevel(const Stereo& sound);  // largest absolute sample, 1 is full scale
double dbToGain(double db);

// Scales the whole sound so its peak sits at `dbfs` (below 0).
void normaliseTo(Stereo& sound, double dbfs);

// Takes out each side's mean. For a loop, a plain subtraction; for a cue the
// correction is shaped by a Hann window, so its first and last samples stay
// exactly where they were.
void removeDc(Stereo& loop);
void removeDcKeepingEdges(Stereo& cue);

// Raised-cosine fades at the start and end.
void fadeEdges(Stereo& sound, double inSeconds, double outSeconds);

}  // namespace synth
