// What the web page learns of the running game: the state line, as the page
// asks for it (Module.sparkwireState in web/page.js). The browser tests
// follow the game by it instead of reading its pictures.
#include <emscripten.h>

#include <string>

#include "app/state_line.h"
#include "platform/platform.h"

extern "C" EMSCRIPTEN_KEEPALIVE const char* sparkwire_state() {
    static std::string line;
    line = liveStateLine(platformLastTicks());
    return line.c_str();
}
