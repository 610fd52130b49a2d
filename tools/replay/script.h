#pragma once
// A replay script: one timed command per line.
//
//   T down KEY | T up KEY    press or release a key (SDL name without SDLK_,
//                            upper case), a console button JOYn (0..255) or a
//                            standard pad's control (PAD_A, PAD_STICK_UP, ...)
//   T shot FILE              save the last flipped picture as a BMP
//   T state                  print the game state as one JSON line
//   T end                    print the state and stop at once
//
// T is virtual milliseconds since the start and never decreases; '#' starts
// a comment.

#include <SDL.h>

#include <cstddef>
#include <string>
#include <vector>

enum class Verb { Down, Up, Shot, State, End };

// What a down or up presses.
enum class Source { Key, Console, Pad };

struct ScriptCommand {
    Uint32 atMs = 0;
    Verb verb = Verb::State;
    Source source = Source::Key;
    int code = 0;          // key symbol, console button number or PadControl
    std::string file;      // for shot
};

struct ScriptError {
    int line = 0;
    std::string fault;
};

// Reads and checks the whole script; on failure returns false and says where.
bool parseScript(const std::string& text, std::vector<ScriptCommand>* commands,
                 ScriptError* error);

// The longest script and the longest line the tool reads. A recorded game of
// hours is a small fraction of either; what goes past them is no script (a
// device, an endless pipe) and is refused before it fills the memory.
constexpr size_t MOST_SCRIPT_BYTES = 4 * 1024 * 1024;
constexpr size_t MOST_LINE_BYTES = 8 * 1024;

// Reads the script file into text, never more than MOST_SCRIPT_BYTES and one
// byte; on failure returns false and says why (line 0 for the file as a
// whole).
bool readScriptFile(const char* path, std::string* text, ScriptError* error);
