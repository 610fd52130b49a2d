#pragma once
// The five short cues the game plays on its effects channel. Each comes out
// finished: faded at both ends, free of DC, at its own peak level.

#include "buffer.h"

namespace synth {

Stereo makeSelect();  // a menu choice confirmed: a bright two-note blip
Stereo makeRotate();  // a tile turned: a crisp ratchet click
Stereo makeClosed();  // a circuit closed: an electric zap that sweeps up
Stereo makeWin();     // a stage cleared: a rising major arpeggio
Stereo makeLose();    // game over: a falling minor phrase as the power dies

}  // namespace synth
