// The button table: both mappings, the pump's handling of queued events, and
// the two waits, all on the virtual clock.

#include <gtest/gtest.h>

#include "core/game_state.h"
#include "input/input.h"
#include "platform/virtual_platform.h"
#include "test_support.h"

namespace {

class InputTest : public ::testing::Test {
protected:
    void SetUp() override { resetGame(); }
};

struct Mapping {
    int code;
    Button button;
};

const Mapping KEYS[] = {
    {SDLK_LEFT, BTN_LEFT},         {SDLK_UP, BTN_UP},          {SDLK_DOWN, BTN_DOWN},
    {SDLK_RIGHT, BTN_RIGHT},       {SDLK_ESCAPE, BTN_QUIT},    {SDLK_SPACE, BTN_ROTATE_CW},
    {SDLK_RETURN, BTN_ROTATE_CCW}, {SDLK_LSHIFT, BTN_SCORES},  {SDLK_LALT, BTN_VOLUME_UP},
    {SDLK_RALT, BTN_VOLUME_DOWN},
};

const Mapping JOY_BUTTONS[] = {
    {0, BTN_UP},          {2, BTN_LEFT},       {4, BTN_DOWN},       {6, BTN_RIGHT},
    {8, BTN_PAUSE},       {9, BTN_SCORES},     {10, BTN_MUSIC_OFF}, {11, BTN_MUSIC_ON},
    {13, BTN_ROTATE_CCW}, {14, BTN_ROTATE_CW}, {15, BTN_QUIT},      {16, BTN_VOLUME_UP},
    {17, BTN_VOLUME_DOWN},
};

// Every entry but `only` is 0.
void expectOnlyHeld(int only) {
    for (int b = 0; b < BUTTON_TABLE_SIZE; ++b)
        EXPECT_EQ(game.buttons[b], b == only ? 1 : 0) << "button " << b;
}

TEST_F(InputTest, EveryKeyHoldsItsButtonUntilReleased) {
    for (const Mapping& key : KEYS) {
        scheduleKey(0, SDLKey(key.code), true);
        pollInput();
        expectOnlyHeld(key.button);
        scheduleKey(0, SDLKey(key.code), false);
        pollInput();
        expectOnlyHeld(-1);
    }
}

TEST_F(InputTest, EveryConsoleButtonHoldsItsButtonUntilReleased) {
    for (const Mapping& joy : JOY_BUTTONS) {
        scheduleJoyButton(0, joy.code, true);
        pollInput();
        expectOnlyHeld(joy.button);
        scheduleJoyButton(0, joy.code, false);
        pollInput();
        expectOnlyHeld(-1);
    }
}

TEST_F(InputTest, UnmappedKeysAndButtonsAreIgnored) {
    for (SDLKey key : {SDLK_a, SDLK_z, SDLK_TAB, SDLK_RSHIFT, SDLK_LCTRL, SDLK_F1})
        scheduleKey(0, key, true);
    // Diagonals, the A button and everything past the volume keys.
    for (int button : {1, 3, 5, 7, 12, 18, 19, 200, 255}) scheduleJoyButton(0, button, true);
    pollInput();
    expectOnlyHeld(-1);
}

TEST_F(InputTest, PressAndReleaseBetweenTwoPollsAreNeverSeen) {
    scheduleKey(0, SDLK_SPACE, true);
    scheduleKey(0, SDLK_SPACE, false);
    pollInput();
    EXPECT_EQ(game.buttons[BTN_ROTATE_CW], 0);
}

TEST_F(InputTest, KeyAndConsoleButtonReleaseTheSharedButtonIndependently) {
    // Releasing either one clears the button, even while the other is held.
    scheduleKey(0, SDLK_SPACE, true);
    scheduleJoyButton(0, 14, true);
    scheduleKey(0, SDLK_SPACE, false);
    pollInput();
    EXPECT_EQ(game.buttons[BTN_ROTATE_CW], 0);

    scheduleJoyButton(0, 14, true);
    scheduleKey(0, SDLK_SPACE, true);
    scheduleJoyButton(0, 14, false);
    pollInput();
    EXPECT_EQ(game.buttons[BTN_ROTATE_CW], 0);
}

TEST_F(InputTest, EventsWaitForTheirTime) {
    scheduleKey(100, SDLK_LEFT, true);
    setVirtualTime(99);
    pollInput();
    EXPECT_EQ(game.buttons[BTN_LEFT], 0);
    setVirtualTime(100);
    pollInput();
    EXPECT_EQ(game.buttons[BTN_LEFT], 1);
}

TEST_F(InputTest, ClosingTheWindowDoesNothing) {
    SDL_Event quit = {};
    quit.type = SDL_QUIT;
    scheduleEvent(0, quit);
    scheduleKey(0, SDLK_LEFT, true);
    pollInput();
    expectOnlyHeld(BTN_LEFT);
    EXPECT_EQ(scheduledEventCount(), 0);
}

// SDL's user events belong to whoever sends them: whatever their codes, they
// neither press a touch button, nor let one go, nor say that pads changed.
TEST_F(InputTest, SdlUserEventsMoveNoButton) {
    scheduleKey(0, SDLK_LEFT, true);
    scheduleJoyButton(0, 14, true);  // the console's X, held as a pad's
    for (int code : {0x5400 | BTN_UP, 0x5500 | BTN_LEFT, 0x5057, 0x5500 | BTN_ROTATE_CW}) {
        SDL_Event user = {};
        user.type = SDL_USEREVENT;
        user.user.type = SDL_USEREVENT;
        user.user.code = code;
        scheduleEvent(0, user);
    }
    pollInput();
    for (int b = 0; b < BUTTON_TABLE_SIZE; ++b)
        EXPECT_EQ(game.buttons[b], b == BTN_LEFT || b == BTN_ROTATE_CW ? 1 : 0) << "button " << b;
}

TEST_F(InputTest, DelayReturnsAtOnceForZeroAndAfterTheTimeOtherwise) {
    setVirtualTime(1000);
    delayMs(0);
    EXPECT_LE(virtualNow(), 1002u);

    delayMs(50);
    EXPECT_GE(virtualNow(), 1052u);
    EXPECT_LE(virtualNow(), 1054u);
}

TEST_F(InputTest, DelayReadsNoInput) {
    scheduleKey(0, SDLK_LEFT, true);
    delayMs(30);
    EXPECT_EQ(game.buttons[BTN_LEFT], 0);
}

// When a wait of 3000 ms ends, given what the rotate button does.
struct SkipCase {
    const char* what;
    int pressAt;    // -1: never pressed; 0 with heldBefore: held when the wait starts
    int releaseAt;  // -1: not released
    bool heldBefore;
    Uint32 earliestEnd, latestEnd;
};

const SkipCase SKIP_CASES[] = {
    {"untouched: runs to the end", -1, -1, false, 3001, 3004},
    {"held from before: ends just after 500 ms", -1, -1, true, 501, 504},
    {"pressed early and kept: ends just after 500 ms", 100, -1, false, 501, 504},
    {"pressed and released inside 500 ms: runs to the end", 100, 400, false, 3001, 3004},
    {"pressed later: ends at the press", 1500, -1, false, 1500, 1503},
};

TEST_F(InputTest, WaitOrSkipEndsOnlyAfterHalfASecond) {
    for (const SkipCase& c : SKIP_CASES) {
        resetGame();
        if (c.heldBefore) game.buttons[BTN_ROTATE_CW] = 1;
        if (c.pressAt >= 0) scheduleKey(Uint32(c.pressAt), SDLK_SPACE, true);
        if (c.releaseAt >= 0) scheduleKey(Uint32(c.releaseAt), SDLK_SPACE, false);
        waitOrSkip(3000);
        EXPECT_GE(virtualNow(), c.earliestEnd) << c.what;
        EXPECT_LE(virtualNow(), c.latestEnd) << c.what;
    }
}

TEST_F(InputTest, WaitOrSkipOfZeroPumpsInputOnce) {
    scheduleKey(0, SDLK_DOWN, true);
    waitOrSkip(0);
    EXPECT_EQ(game.buttons[BTN_DOWN], 1);
    EXPECT_LE(virtualNow(), 4u);
}

TEST_F(InputTest, TimeTestsSurviveTheCounterWrapping) {
    // 66 ms across the wrap.
    EXPECT_FALSE(ticksPassed(50, 0xFFFFFFF0u, 95));
    EXPECT_FALSE(ticksPassed(50, 0xFFFFFFF0u, 66));
    EXPECT_TRUE(ticksPassed(50, 0xFFFFFFF0u, 65));
    EXPECT_FALSE(ticksPassed(96, 0, 96));
    EXPECT_TRUE(ticksPassed(96, 0, 95));
}

}  // namespace
