// A real pad end to end on the desktop: SDL2's virtual joystick, typed as a
// game controller, plugged into the SDL beneath the compatibility layer and
// played by the whole game (its start-up, title menu and play loops) through
// SDL 1.2's joystick events, with the layout the game asks the layer for.
// Time is virtual; the events are SDL's own.
//
// The dummy display has no window to hold the focus, and SDL2 keeps a pad's
// events from a program without it; SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS
// lets them through here.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/lifecycle.h"
#include "board/tracing.h"
#include "board_picture.h"
#include "core/game_state.h"
#include "gfx/sprites.h"
#include "platform/virtual_platform.h"
#include "test_support.h"
#include "virtual_pad.h"

namespace {

// SDL2's game controller numbering.
enum : int { A = 0, B = 1, BACK = 4, Y = 3, DPAD_UP = 11, DPAD_RIGHT = 14 };
enum : int { STICK_Y = 1, LEFT_TRIGGER = 4 };

VirtualPad pad;

// --- what the screen shows ------------------------------------------------------

// The last flipped picture holds image's rows [0, rows) at (x, y).
bool frameShows(const SDL_Surface* image, int x, int y, int w, int h) {
    SDL_Surface* frame = virtualLastFrame();
    if (frame == nullptr || image == nullptr) return false;
    for (int v = 0; v < h; ++v)
        for (int u = 0; u < w; ++u) {
            const SDL_Color a = pixelAt(frame, x + u, y + v);
            const SDL_Color b = pixelAt(const_cast<SDL_Surface*>(image), u, v);
            if (a.r != b.r || a.g != b.g || a.b != b.b) return false;
        }
    return true;
}

// The title picture above its lamps.
bool showsTitle() { return frameShows(game.imgTitle, 0, 0, SCREEN_WIDTH, 150); }

// The lit lamp beside the exit entry.
bool exitEntryLit() {
    return showsTitle() && frameShows(game.imgMenuCursor, 121, 195, MENU_CURSOR_SIZE,
                                      MENU_CURSOR_SIZE);
}

// The score board's picture above its numbers.
bool showsScoreBoard() { return frameShows(game.imgScoreBoard, 0, 0, SCREEN_WIDTH, 90); }

bool boardDealt() {
    for (const auto& column : game.board)
        for (int32_t kind : column)
            if (kind != 0) return true;
    return false;
}

bool nothingHeld() {
    for (int32_t held : game.buttons)
        if (held != 0) return false;
    return true;
}

// --- a session of steps, run from the game's own input polls --------------------

struct Step {
    std::string what;
    std::function<void()> act;   // once, as the step starts
    std::function<bool()> done;  // the step is over when this holds ...
    Uint32 withinMs;             // ... within this long, or the session fails
    std::function<bool()> meanwhile = [] { return true; };  // must hold throughout
};

class Session {
public:
    // Acts, then waits for the outcome.
    Session& then(std::string what, std::function<void()> act, std::function<bool()> done,
                  Uint32 withinMs = 2000) {
        steps_.push_back(Step{std::move(what), std::move(act), std::move(done), withinMs});
        return *this;
    }
    Session& waitFor(std::string what, std::function<bool()> done, Uint32 withinMs = 3000) {
        return then(std::move(what), [] {}, std::move(done), withinMs);
    }
    // Holds a button until the outcome shows, then lets go at once, before
    // the game's next repeat could act on it again.
    Session& pressUntil(int button, std::string what, std::function<bool()> done) {
        then(what, [button] { pad.press(button, true); }, std::move(done));
        return then("let go", [button] { pad.press(button, false); }, [] { return true; });
    }
    Session& tiltUntil(int axis, int value, std::string what, std::function<bool()> done) {
        then(what, [axis, value] { pad.tilt(axis, value); }, std::move(done));
        return then("back to rest", [axis] { pad.tilt(axis, 0); }, [] { return true; });
    }
    // For a while, with something true all along.
    Session& keep(std::string what, Uint32 forMs, std::function<bool()> invariant) {
        Step step{std::move(what), [] {}, nullptr, forMs + 1, std::move(invariant)};
        const Uint32 length = forMs;
        step.done = [this, length] { return virtualNow() - startedAt_ >= length; };
        steps_.push_back(std::move(step));
        return *this;
    }

    bool finished() const { return next_ == steps_.size(); }

    void poll() {
        if (finished() && virtualNow() - startedAt_ > GAME_END_MS) {
            std::fputs("the game went on after the last step\n", stderr);
            std::_Exit(1);
        }
        while (next_ < steps_.size()) {
            Step& step = steps_[next_];
            if (!started_) {
                started_ = true;
                startedAt_ = virtualNow();
                step.act();
            }
            if (!step.meanwhile()) fail(step, "broken");
            if (!step.done()) {
                if (virtualNow() - startedAt_ > step.withinMs) fail(step, "not seen");
                return;
            }
            ++next_;
            started_ = false;
        }
    }

private:
    // The last step leaves the program; it must end soon after.
    static constexpr Uint32 GAME_END_MS = 2000;

    [[noreturn]] void fail(const Step& step, const char* how) {
        std::fprintf(stderr, "step %zu, %s: %s (at %u ms)\n", next_ + 1, step.what.c_str(), how,
                     unsigned(virtualNow()));
        std::_Exit(1);
    }

    std::vector<Step> steps_;
    size_t next_ = 0;
    bool started_ = false;
    Uint32 startedAt_ = 0;
};

Session* running = nullptr;

// Runs the whole game on the virtual clock with SDL's real events, the
// session stepping along at every input poll; ends the process with 0 once
// the game has ended and every step was seen.
[[noreturn]] void play(Session& session) {
    useVirtualPlatform();
    letRealEventsThrough(true);
    running = &session;
    setPollWatcher([] { running->poll(); });
    const int status = runGame();
    if (!session.finished()) {
        std::fputs("the game ended before the session did\n", stderr);
        std::_Exit(2);
    }
    std::_Exit(status);
}

// Before SDL2 starts, which reads these as it does.
void readyPad() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
    std::string reason;
    if (!VirtualPad::ready(&reason)) {
        std::fprintf(stderr, "%s\n", reason.c_str());
        std::_Exit(3);
    }
}

// The board is dealt; from here on a hand-built one that joins nothing, so
// that each turn shows as itself.
void layUnjoinedBoard() {
    setBoard(UNJOINED);
    retrace();
}

int32_t kindAt(int column, int row) { return game.board[column][row]; }

class PadPlayDeathTest : public ::testing::Test {
protected:
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        unsetenv("SDL12COMPAT_USE_GAME_CONTROLLERS");
        unsetenv("SDL_GAMECONTROLLER_USE_BUTTON_LABELS");
    }
    ScopedWorkDir folder_;
};

// Plugged in before the game starts: start Classic, move with the d-pad and
// the stick, turn a tile both ways, turn the volume down, open and close the
// score board, leave the game and the program.
TEST_F(PadPlayDeathTest, APadPluggedInBeforeStartPlaysClassicAndLeaves) {
    EXPECT_EXIT(
        {
            readyPad();
            if (!pad.plugIn()) std::_Exit(4);
            Session session;
            session.waitFor("the title menu", showsTitle)
                .pressUntil(A, "Classic started by A", [] { return boardDealt() && !showsTitle(); })
                .then("a hand-built board", layUnjoinedBoard, [] { return true; })
                .pressUntil(DPAD_RIGHT, "the cursor right by the d-pad",
                            [] { return game.cursorColumn == 1; })
                .pressUntil(A, "the tile turned clockwise by A",
                            [] { return kindAt(1, 0) == kindOfSymbol('7'); })
                .pressUntil(B, "the tile turned back by B",
                            [] { return kindAt(1, 0) == kindOfSymbol('r'); })
                .tiltUntil(STICK_Y, 32767, "the cursor down by the stick",
                           [] { return game.cursorRow == 1; })
                .tiltUntil(LEFT_TRIGGER, 32767, "the volume down by the left trigger",
                           [] { return game.volume < MIX_MAX_VOLUME; })
                .pressUntil(BACK, "the score board opened by Back", showsScoreBoard)
                .pressUntil(BACK, "the score board closed by Back",
                            [] { return !showsScoreBoard() && boardDealt(); })
                .pressUntil(Y, "back to the title menu by Y", showsTitle)
                .pressUntil(DPAD_UP, "the exit entry chosen by the d-pad", exitEntryLit)
                .then("the program left by A", [] { pad.press(A, true); }, [] { return true; });
            play(session);
        },
        ::testing::ExitedWithCode(0), "");
}

// Plugged in while the title menu shows; pulled out while a d-pad
// direction, a face button, the stick and a trigger are held, which lets
// go of all of them; plugged in again, it still plays.
TEST_F(PadPlayDeathTest, APadPluggedInLaterIsPickedUpAndPullingItOutLetsGo) {
    EXPECT_EXIT(
        {
            readyPad();
            Session session;
            session.waitFor("the title menu", showsTitle)
                .then("a pad plugged in", [] { pad.plugIn(); }, [] { return pad.pluggedIn(); })
                .pressUntil(A, "Classic started by A", [] { return boardDealt() && !showsTitle(); })
                .then("a hand-built board", layUnjoinedBoard, [] { return true; })
                .then("the d-pad, B, the stick and a trigger held",
                      [] {
                          pad.press(DPAD_RIGHT, true);
                          pad.press(B, true);
                          pad.tilt(STICK_Y, 32767);
                          pad.tilt(LEFT_TRIGGER, 32767);
                      },
                      [] {
                          return game.cursorColumn >= 2 && game.buttons[BTN_ROTATE_CCW] == 1 &&
                                 game.buttons[BTN_DOWN] == 1 &&
                                 game.buttons[BTN_VOLUME_DOWN] == 1;
                      })
                .then("pulled out: nothing held", [] { pad.pullOut(); }, nothingHeld, 50)
                .keep("nothing held for a second", 1000, nothingHeld)
                .then("another pad plugged in", [] { pad.plugIn(); },
                      [] { return pad.pluggedIn(); })
                .pressUntil(Y, "back to the title menu by Y", showsTitle)
                .pressUntil(DPAD_UP, "the exit entry chosen by the d-pad", exitEntryLit)
                .then("the program left by A", [] { pad.press(A, true); }, [] { return true; });
            play(session);
        },
        ::testing::ExitedWithCode(0), "");
}

// A player who turns the standard layout off gets the pad's own numbering,
// read as the console's: its button 14 is the console's X, which confirms.
TEST_F(PadPlayDeathTest, ThePlayersOwnSettingWins) {
    EXPECT_EXIT(
        {
            setenv("SDL12COMPAT_USE_GAME_CONTROLLERS", "0", 1);
            readyPad();
            if (!pad.plugIn()) std::_Exit(4);
            Session session;
            session.waitFor("the title menu", showsTitle)
                .pressUntil(14, "Classic started by the console's X",
                            [] { return boardDealt() && !showsTitle(); })
                .then("done", [] { std::_Exit(0); }, [] { return false; });
            play(session);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
