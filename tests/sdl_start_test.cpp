// How the game starts SDL. It calls SDL_Init once, for the display and the
// pads, and starts the sound on top: a browser's SDL takes every SDL_Init as
// the whole set of subsystems, so a second one for the sound alone turned the
// pads off there.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "app/lifecycle.h"
#include "platform/virtual_platform.h"
#include "test_support.h"

namespace {

std::vector<Uint32> initCalls;

}  // namespace

// Every SDL_Init of this test program passes through here on its way to SDL.
extern "C" int SDL_Init(Uint32 flags) {
    using Init = int (*)(Uint32);
    static Init sdlInit = reinterpret_cast<Init>(dlsym(RTLD_NEXT, "SDL_Init"));
    initCalls.push_back(flags);
    return sdlInit(flags);
}

namespace {

TEST(SdlStartDeathTest, OneSdlInitForDisplayAndPadsAndTheSoundOnTop) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ScopedWorkDir folder;
    EXPECT_EXIT(
        {
            setenv("SDL_VIDEODRIVER", "dummy", 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            initCalls.clear();
            useVirtualPlatform();
            // By the title menu everything is started.
            setClockWatcher([](Uint32 now) {
                if (now < 200) return;
                const bool once = initCalls.size() == 1 &&
                                  initCalls[0] == (SDL_INIT_VIDEO | SDL_INIT_JOYSTICK);
                std::_Exit(once && SDL_WasInit(SDL_INIT_AUDIO | SDL_INIT_JOYSTICK) ==
                                       (SDL_INIT_AUDIO | SDL_INIT_JOYSTICK)
                               ? 0
                               : 1);
            });
            runGame();
            std::_Exit(2);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
