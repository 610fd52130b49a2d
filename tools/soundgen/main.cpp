// sparkwire-soundgen OUTDIR: synthesises the game's six sounds and writes
// them into OUTDIR as WAV files. Same sources, same bytes: nothing here reads
// the clock or any other outside state.

#include <cstdio>
#include <string>

#include "cues.h"
#include "music.h"
#include "wav.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTDIR\n", argc > 0 ? argv[0] : "sparkwire-soundgen");
        return 2;
    }
    const std::string dir = argv[1];
    struct Output {
        const char* name;
        synth::Stereo (*make)();
    };
    const Output outputs[] = {
        {"select", synth::makeSelect}, {"lose", synth::makeLose},     {"win", synth::makeWin},
        {"rotate", synth::makeRotate}, {"closed", synth::makeClosed}, {"bgm", synth::renderMusic},
    };
    for (const Output& out : outputs)
        if (!synth::writeWav(dir + "/" + out.name + ".wav", out.make())) return 1;
    return 0;
}
