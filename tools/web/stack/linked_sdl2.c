/* SDL2's functions by name, for sdl12-compat linked into the same program.
 *
 * The compatibility layer looks up every SDL2 function it uses by name, which
 * on a desktop is dlsym on libSDL2. A web page has no shared libraries, so
 * SDL2 is linked in, its public functions under the "_REAL" names of its
 * dynamic API (to leave SDL 1.2's names to the layer), and the layer asks
 * this table instead (its patch linked-sdl2.patch). The table is made from
 * the layer's own list of the functions it uses, so it holds exactly those,
 * each declared as the layer calls it, and the two the game asks for itself. */

#include <string.h>

#include "SDL.h"
#include "SDL_syswm.h"

#define SDL20_SYM(rc, fn, params, args, ret) extern rc SDL_##fn##_REAL params;
#define SDL20_SYM_VARARGS(rc, fn, params) extern rc SDL_##fn##_REAL params;
#include "SDL20_syms.h"
#undef SDL20_SYM
#undef SDL20_SYM_PASSTHROUGH
#undef SDL20_SYM_VARARGS

struct LinkedFunction {
    const char *name;
    void *function;
};

/* The game itself asks SDL2 for a pad's GUID and gives it mappings of its own
   (src/platform/pad_mappings_browser.cpp). */
extern SDL_JoystickGUID SDL_JoystickGetDeviceGUID_REAL(int device_index);
extern int SDL_GameControllerAddMapping_REAL(const char *mapping);

static const struct LinkedFunction linkedFunctions[] = {
#define SDL20_SYM(rc, fn, params, args, ret) {"SDL_" #fn, (void *)SDL_##fn##_REAL},
#define SDL20_SYM_VARARGS(rc, fn, params) {"SDL_" #fn, (void *)SDL_##fn##_REAL},
#include "SDL20_syms.h"
    {"SDL_JoystickGetDeviceGUID", (void *)SDL_JoystickGetDeviceGUID_REAL},
    {"SDL_GameControllerAddMapping", (void *)SDL_GameControllerAddMapping_REAL},
};

void *SDL12COMPAT_LinkedSDL2Function(const char *name)
{
    size_t i;
    for (i = 0; i < sizeof linkedFunctions / sizeof linkedFunctions[0]; ++i) {
        if (strcmp(linkedFunctions[i].name, name) == 0) return linkedFunctions[i].function;
    }
    return NULL;
}
