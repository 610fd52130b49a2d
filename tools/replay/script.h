#pragma once
// A replay script: one timed command per line.
//
//   T down KEY | T up KEY    press or release a key (SDL name without SDLK_,
//                            upper case) or a console button JOYn (0..255)
//   T shot FILE              save the last flipped picture as a BMP
//   T state                  print the game state as one JSON line
//   T end                    print the state and stop at once
//
// T is virtual milliseconds since the start and never decreases; '#' starts
// a comment.

#include <SDL.h>

#include <string>
#include <vector>

enum class Verb { Down, Up, Shot, State, End };

struct ScriptCommand {
    Uint32 atMs = 0;
    Verb verb = Verb::State;
    bool joystick = false;
    int code = 0;          // key symbol or console button number
    std::string file;      // for shot
};

struct ScriptError {
    int line = 0;
    std::string fault;
};

// Reads and checks the whole script; on failure returns false and says where.
bool parseScript(const std::string& text, std::vector<ScriptCommand>* commands,
                 ScriptError* error);
