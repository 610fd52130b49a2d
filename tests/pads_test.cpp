// Standard game pads through the input pump: every button and axis of SDL2's
// controller layout, the stick's dead zone, several pads at once, and pads coming and going, on the virtual
// binding's pads.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "input/input.h"
#include "input/pads.h"
#include "platform/pads.h"
#include "platform/virtual_platform.h"
#include "test_support.h"

namespace {

constexpr int NONE = -1;
constexpr int PAD = 3;  // a pad of the layout under test

// A loop that looks at every button after each reading of the input, so
// that a pad's press never waits to be looked at (as tested further down).
void readAndLook() {
    pollInput();
    for (int b = 0; b < BUTTON_COUNT; ++b) buttonHeld(Button(b));
}

class Pads : public ::testing::Test {
protected:
    void SetUp() override { resetGame(); }

    void use(PadLayout layout, int which = PAD) { setVirtualPadLayout(which, layout); }

    void button(int number, bool down, int which = PAD) {
        schedulePadButton(virtualNow(), which, number, down);
        readAndLook();
    }
    void axis(int number, int value, int which = PAD) {
        schedulePadAxis(virtualNow(), which, number, value);
        readAndLook();
    }
    void padsCameOrWent() {
        schedulePadConnectionsChanged(virtualNow());
        readAndLook();
    }
    void key(SDLKey symbol, bool down) {
        scheduleKey(virtualNow(), symbol, down);
        readAndLook();
    }
};

std::set<int> held() {
    std::set<int> buttons;
    for (int b = 0; b < BUTTON_TABLE_SIZE; ++b)
        if (game.buttons[b] != 0) buttons.insert(b);
    return buttons;
}

std::set<int> only(int button) { return button == NONE ? std::set<int>{} : std::set<int>{button}; }

// What each button number of a layout presses, by position: the bottom face
// button turns clockwise as the console's X does, the right one
// counter-clockwise (B), the top one leaves (Y), the left one, in the
// console's A's place, does nothing.
struct ButtonCase {
    int number;
    int button;
};

const ButtonCase SDL2_BUTTON_CASES[] = {
    {0, BTN_ROTATE_CW},  {1, BTN_ROTATE_CCW}, {2, NONE},           {3, BTN_QUIT},
    {4, BTN_SCORES},     {5, NONE},           {6, BTN_PAUSE},      {7, NONE},
    {8, NONE},           {9, BTN_MUSIC_OFF},  {10, BTN_MUSIC_ON},  {11, BTN_UP},
    {12, BTN_DOWN},      {13, BTN_LEFT},      {14, BTN_RIGHT},     {15, NONE},
    {16, NONE},          {17, NONE},          {18, NONE},          {19, NONE},
    {20, NONE},          {21, NONE},          {255, NONE},
};

struct LayoutButtons {
    PadLayout layout;
    const char* name;
    const ButtonCase* cases;
    size_t count;
};

const LayoutButtons LAYOUT_BUTTONS[] = {
    {PAD_LAYOUT_SDL2_CONTROLLER, "SDL2 controller", SDL2_BUTTON_CASES,
     std::size(SDL2_BUTTON_CASES)},
};

TEST_F(Pads, EveryButtonOfEachLayoutHoldsItsConsoleButtonUntilReleased) {
    for (const LayoutButtons& layout : LAYOUT_BUTTONS) {
        use(layout.layout);
        for (size_t i = 0; i < layout.count; ++i) {
            const ButtonCase& c = layout.cases[i];
            button(c.number, true);
            EXPECT_EQ(held(), only(c.button)) << layout.name << " button " << c.number;
            button(c.number, false);
            EXPECT_EQ(held(), only(NONE)) << layout.name << " button " << c.number;
        }
    }
}

// An axis pushed to either end, and what it holds there.
struct AxisCase {
    PadLayout layout;
    int axis;
    int value;
    int button;
};

const AxisCase AXIS_CASES[] = {
    {PAD_LAYOUT_SDL2_CONTROLLER, 0, -32768, BTN_LEFT},
    {PAD_LAYOUT_SDL2_CONTROLLER, 0, 32767, BTN_RIGHT},
    {PAD_LAYOUT_SDL2_CONTROLLER, 1, -32768, BTN_UP},
    {PAD_LAYOUT_SDL2_CONTROLLER, 1, 32767, BTN_DOWN},
    {PAD_LAYOUT_SDL2_CONTROLLER, 2, -32768, NONE},  // the right stick
    {PAD_LAYOUT_SDL2_CONTROLLER, 3, 32767, NONE},
    {PAD_LAYOUT_SDL2_CONTROLLER, 4, 32767, BTN_VOLUME_DOWN},  // the left trigger
    {PAD_LAYOUT_SDL2_CONTROLLER, 5, 32767, BTN_VOLUME_UP},
    {PAD_LAYOUT_SDL2_CONTROLLER, 5, -32768, NONE},  // a trigger has no other end
    {PAD_LAYOUT_SDL2_CONTROLLER, 6, 32767, NONE},
    {PAD_LAYOUT_CONSOLE, 0, -32768, NONE},  // the console's numbering has no axes
    {PAD_LAYOUT_CONSOLE, 1, 32767, NONE},
};

TEST_F(Pads, EachAxisEndHoldsItsButtonUntilTheAxisRests) {
    for (const AxisCase& c : AXIS_CASES) {
        resetGame();
        use(c.layout);
        axis(c.axis, c.value);
        EXPECT_EQ(held(), only(c.button)) << c.layout << " axis " << c.axis << " at " << c.value;
        axis(c.axis, 0);
        EXPECT_EQ(held(), only(NONE)) << c.layout << " axis " << c.axis << " back at rest";
    }
}

TEST_F(Pads, TheStickHasADeadZoneAndDoesNotFlickerAtItsEdge) {
    use(PAD_LAYOUT_SDL2_CONTROLLER);
    // Stick positions along the x axis in turn, and whether right is held
    // after each: pressed from half the travel, let go within three eighths.
    const struct {
        int value;
        int right;
    } steps[] = {{8000, 0},  {16383, 0}, {16384, 1}, {13000, 1}, {12288, 1},
                 {12287, 0}, {15000, 0}, {32767, 1}, {-100, 0}};
    for (const auto& step : steps) {
        axis(0, step.value);
        EXPECT_EQ(game.buttons[BTN_RIGHT], step.right) << step.value;
        EXPECT_EQ(game.buttons[BTN_LEFT], 0) << step.value;
    }
    // Flicked from one side to the other: one button gives way to the other.
    axis(0, -32768);
    axis(0, 32767);
    EXPECT_EQ(held(), only(BTN_RIGHT));
}

TEST_F(Pads, AStickWanderingWithinItsZoneLeavesTheDpadAlone) {
    use(PAD_LAYOUT_SDL2_CONTROLLER);
    button(11, true);  // d-pad up
    for (int value : {300, -2000, 4000, -9000, 0}) axis(1, value);
    EXPECT_EQ(held(), only(BTN_UP));
    // Pushed up and let back, the stick has the last word, as a released key
    // has over a console button still held.
    axis(1, -32768);
    axis(1, 0);
    EXPECT_EQ(held(), only(NONE));
}

TEST_F(Pads, SeveralPadsAtOnce) {
    use(PAD_LAYOUT_SDL2_CONTROLLER, 1);
    use(PAD_LAYOUT_SDL2_CONTROLLER, 2);
    axis(0, -32768, 1);
    axis(1, 32767, 2);
    button(0, true, 2);
    EXPECT_EQ(held(), (std::set<int>{BTN_LEFT, BTN_DOWN, BTN_ROTATE_CW}));
    // One pad's stick at rest lets go of its own direction only.
    axis(0, 0, 2);
    axis(0, 0, 1);
    EXPECT_EQ(held(), (std::set<int>{BTN_DOWN, BTN_ROTATE_CW}));
    // A pad past those told apart still presses its buttons; its sticks are
    // not read.
    use(PAD_LAYOUT_SDL2_CONTROLLER, PAD_SLOTS);
    button(1, true, PAD_SLOTS);
    axis(0, 32767, PAD_SLOTS);
    EXPECT_EQ(held(), (std::set<int>{BTN_DOWN, BTN_ROTATE_CW, BTN_ROTATE_CCW}));
}

TEST_F(Pads, ThePadsComingOrGoingLetGoOfWhatPadsHeldAndNothingElse) {
    use(PAD_LAYOUT_SDL2_CONTROLLER);
    use(PAD_LAYOUT_CONSOLE, VIRTUAL_CONSOLE_PAD);
    button(0, true);                       // A: turn clockwise, then ...
    axis(0, -32768);                       // stick left
    axis(5, 32767);                        // right trigger: volume up
    button(8, true, VIRTUAL_CONSOLE_PAD);  // the console's Start
    key(SDLK_DOWN, true);                  // a key of its own
    button(4, true);                       // Back, then ...
    key(SDLK_LSHIFT, true);                // ... its key: the key has the last word
    key(SDLK_SPACE, true);                 // ... A's key likewise
    button(1, true);                       // B, then ...
    key(SDLK_RETURN, false);               // ... its key let go: B let go too
    EXPECT_EQ(held(), (std::set<int>{BTN_ROTATE_CW, BTN_LEFT, BTN_VOLUME_UP, BTN_PAUSE,
                                     BTN_DOWN, BTN_SCORES}));
    padsCameOrWent();
    EXPECT_EQ(held(), (std::set<int>{BTN_DOWN, BTN_SCORES, BTN_ROTATE_CW}));
    // The stick starts again from rest: held where it was, it presses again.
    axis(0, -32768);
    EXPECT_EQ(game.buttons[BTN_LEFT], 1);
}

// A standard pad's press counts until a loop has looked at its button; keys
// and the console's own buttons stay levels. Each case is a timeline of what
// happens to one button (the pad's A, the console's X and Space press the
// clockwise one), and whether the button is held after each step. Every step
// ends with a reading of the input.
enum class Step {
    PadDown,      // the pad's A
    PadUp,
    PadTap,       // down and up before the next reading
    StickTap,     // the stick pushed left and let back before the next reading
    ConsoleTap,   // the console's X, down and up before the next reading
    KeyDown,      // Space
    KeyUp,
    Read,         // `count` readings of the input, no loop looking
    Look,         // a loop looks at the button
    PadsChanged,  // pads came or went
    Wait,         // the clock moves on `count` ms
};

struct TimelineStep {
    Step step;
    int level;
    int count = 1;
};

struct LatchCase {
    const char* what;
    Button button;
    std::vector<TimelineStep> steps;
};

const LatchCase LATCH_CASES[] = {
    {"a tap no loop looked at is held until one looks", BTN_ROTATE_CW,
     {{Step::PadTap, 1}, {Step::Read, 1, 2}, {Step::Look, 0}, {Step::Read, 0}}},
    {"a press looked at ends when the pad lets go", BTN_ROTATE_CW,
     {{Step::PadDown, 1}, {Step::Look, 1}, {Step::PadUp, 0}}},
    {"a press held on is held, looked at or not", BTN_ROTATE_CW,
     {{Step::PadDown, 1}, {Step::Read, 1}, {Step::Look, 1}, {Step::Look, 1}, {Step::PadUp, 0}}},
    {"a second tap before anyone looked is the same press", BTN_ROTATE_CW,
     {{Step::PadTap, 1}, {Step::PadTap, 1}, {Step::Look, 0}}},
    {"the stick's tap likewise", BTN_LEFT, {{Step::StickTap, 1}, {Step::Read, 1}, {Step::Look, 0}}},
    {"the console's own button is a level: its tap is never seen", BTN_ROTATE_CW,
     {{Step::ConsoleTap, 0}}},
    {"a key over a waiting tap has the last word", BTN_ROTATE_CW,
     {{Step::PadTap, 1}, {Step::KeyDown, 1}, {Step::KeyUp, 0}}},
    {"pads coming or going let go of a waiting tap", BTN_ROTATE_CW,
     {{Step::PadTap, 1}, {Step::PadsChanged, 0}}},
    // A tap no loop looks at goes once the input has been read 30 times and
    // 500 ms have passed since the press, whichever comes last.
    {"a tap nobody looks at: 500 ms, then 30 readings", BTN_ROTATE_CW,
     {{Step::PadTap, 1}, {Step::Wait, 1, 499}, {Step::Wait, 1, 1}, {Step::Read, 1, 27},
      {Step::Read, 0}}},
    {"a tap nobody looks at: 30 readings, then 500 ms", BTN_ROTATE_CW,
     {{Step::PadTap, 1}, {Step::Read, 1, 30}, {Step::Wait, 1, 499}, {Step::Wait, 0, 1}}},
    {"a press held past that stays held", BTN_ROTATE_CW,
     {{Step::PadDown, 1}, {Step::Wait, 1, 500}, {Step::Read, 1, 40}, {Step::PadUp, 1},
      {Step::Read, 0}}},
};

TEST_F(Pads, AStandardPadsPressCountsUntilALoopHasLookedAtIt) {
    for (const LatchCase& c : LATCH_CASES) {
        resetGame();
        use(PAD_LAYOUT_SDL2_CONTROLLER);
        const auto now = [] { return virtualNow(); };
        int number = 0;
        for (const TimelineStep& step : c.steps) {
            int readings = 1;
            switch (step.step) {
                case Step::PadDown: schedulePadButton(now(), PAD, 0, true); break;
                case Step::PadUp: schedulePadButton(now(), PAD, 0, false); break;
                case Step::PadTap:
                    schedulePadButton(now(), PAD, 0, true);
                    schedulePadButton(now(), PAD, 0, false);
                    break;
                case Step::StickTap:
                    schedulePadAxis(now(), PAD, 0, -32768);
                    schedulePadAxis(now(), PAD, 0, 0);
                    break;
                case Step::ConsoleTap:
                    scheduleJoyButton(now(), 14, true);
                    scheduleJoyButton(now(), 14, false);
                    break;
                case Step::KeyDown: scheduleKey(now(), SDLK_SPACE, true); break;
                case Step::KeyUp: scheduleKey(now(), SDLK_SPACE, false); break;
                case Step::Read: readings = step.count; break;
                case Step::Look: buttonHeld(c.button); break;
                case Step::PadsChanged: schedulePadConnectionsChanged(now()); break;
                case Step::Wait: setVirtualTime(now() + Uint32(step.count)); break;
            }
            // The loops read the clock as they go: the time the input sees.
            setVirtualTime(platformTicks());
            for (int i = 0; i < readings; ++i) pollInput();
            EXPECT_EQ(game.buttons[c.button], step.level) << c.what << ", step " << number;
            ++number;
        }
    }
}

TEST_F(Pads, EveryControlOfEachLayoutIsMadeAsARealPadMakesIt) {
    // What the replay tool presses by name reaches the same button whichever
    // layout the pad has.
    for (PadLayout layout : {PAD_LAYOUT_SDL2_CONTROLLER}) {
        use(layout);
        for (int c = 0; c < PAD_CONTROL_COUNT; ++c) {
            const PadControl control = PadControl(c);
            ASSERT_TRUE(schedulePadControl(virtualNow(), PAD, control, true))
                << padControlName(control);
            readAndLook();
            const int expected =
                padControlButton(control) == BUTTON_COUNT ? NONE : padControlButton(control);
            EXPECT_EQ(held(), only(expected)) << layout << " " << padControlName(control);
            schedulePadControl(virtualNow(), PAD, control, false);
            readAndLook();
            EXPECT_EQ(held(), only(NONE)) << layout << " " << padControlName(control);
        }
    }
    EXPECT_FALSE(schedulePadControl(0, VIRTUAL_CONSOLE_PAD, PAD_A, true));
}

TEST_F(Pads, ControlNamesReadBackAndUnknownNamesAreRefused) {
    for (int c = 0; c < PAD_CONTROL_COUNT; ++c)
        EXPECT_EQ(padControlNamed(padControlName(PadControl(c))), c);
    for (const char* name : {"PAD_", "PAD_a", "PAD_Z", "A", "PAD_A ", ""})
        EXPECT_EQ(padControlNamed(name), PAD_NONE) << "'" << name << "'";
}

TEST_F(Pads, TheVirtualBindingsPadsAreTheConsolesAndOneStandardPad) {
    EXPECT_EQ(padLayout(VIRTUAL_CONSOLE_PAD), PAD_LAYOUT_CONSOLE);
    EXPECT_EQ(padLayout(VIRTUAL_STANDARD_PAD), PAD_LAYOUT_SDL2_CONTROLLER);
    EXPECT_EQ(padLayout(7), PAD_LAYOUT_CONSOLE);
    // The console's JOYn keep their numbering on pad 0: 14 is X.
    scheduleJoyButton(0, 14, true);
    pollInput();
    EXPECT_EQ(held(), only(BTN_ROTATE_CW));
}

}  // namespace
