// The page's touch buttons call this: Module._sparkwire_touch(button, down).
#include <emscripten.h>

#include "platform/touch.h"

extern "C" EMSCRIPTEN_KEEPALIVE void sparkwire_touch(int button, int down) {
    touchButton(button, down);
}
