#pragma once
// The background music: the score played through the instruments, mixed,
// and folded into a loop that repeats without a seam.

#include "buffer.h"
#include "score.h"

namespace synth {

// The file starts this many frames before the first downbeat, inside the
// quiet breath of the stop at the end of the loop, where the loop point is
// hidden.
constexpr std::size_t kLoopLead = 96;

// Exactly kLoopFrames long.
Stereo renderMusic();

}  // namespace synth
