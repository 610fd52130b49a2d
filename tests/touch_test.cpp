// The web page's touch buttons as the seam hands them to the game: a tap,
// however short or long, counts once, as soon as a loop of the game looks at
// the button; a finger kept down holds the button; several at once.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "board/tracing.h"
#include "board_picture.h"
#include "core/game_state.h"
#include "gfx/sprites.h"
#include "input/input.h"
#include "modes/board_game.h"
#include "platform/virtual_platform.h"
#include "platform/touch.h"
#include "scenario_support.h"
#include "test_support.h"

namespace {

// A Classic game about to start on a board of straights, with no circuit
// to close, the cursor in the top left corner.
std::unique_ptr<Timeline> classicOnStraights() {
    resetGame();
    useTestScreen();
    auto timeline = std::make_unique<Timeline>();
    game.level = 1;
    game.gameMode = MODE_CLASSIC;
    timeline->at(5, [] {
        setBoard(BoardPicture(BOARD_ROWS, "||||||"));
        retrace();
        game.circuitPending = 0;
    });
    return timeline;
}

class Touch : public ::testing::Test {
protected:
    void SetUp() override { resetGame(); }

    // One pass's reading of the input at ms.
    void passAt(Uint32 ms) {
        setVirtualTime(ms);
        pollInput();
    }
};

TEST_F(Touch, ATapIsHeldUntilALoopHasLookedAtTheButton) {
    touchButton(BTN_ROTATE_CW, 1);
    touchButton(BTN_ROTATE_CW, 0);
    passAt(1000);
    EXPECT_EQ(game.buttons[BTN_ROTATE_CW], 1) << "the tap is handed out";
    for (Uint32 ms = 1001; ms < 1000 + TOUCH_UNREAD_MS; ms += 10) passAt(ms);
    EXPECT_EQ(game.buttons[BTN_ROTATE_CW], 1) << "and held while no loop looks at it";
    EXPECT_TRUE(buttonHeld(BTN_ROTATE_CW));
    passAt(1400);
    EXPECT_EQ(game.buttons[BTN_ROTATE_CW], 0) << "then let go";
    EXPECT_FALSE(buttonHeld(BTN_ROTATE_CW));
}

// Leave, tapped in the title menu, which never looks at it, must not wait
// there to end the next game the moment it starts.
TEST_F(Touch, APressNoLoopLooksAtIsLetGoAfterAWhile) {
    touchButton(BTN_QUIT, 1);
    touchButton(BTN_QUIT, 0);
    passAt(0);
    EXPECT_EQ(game.buttons[BTN_QUIT], 1);
    passAt(TOUCH_UNREAD_MS);
    EXPECT_EQ(game.buttons[BTN_QUIT], 1) << "the queue has been read only twice";
    for (int reading = 0; reading < TOUCH_UNREAD_READINGS; ++reading) passAt(TOUCH_UNREAD_MS + 1);
    EXPECT_EQ(game.buttons[BTN_QUIT], 0);
}

TEST_F(Touch, AFingerKeptDownHoldsTheButtonUntilItLifts) {
    touchButton(BTN_LEFT, 1);
    for (Uint32 ms = 0; ms <= 5000; ms += 100) {
        passAt(ms);
        EXPECT_TRUE(buttonHeld(BTN_LEFT)) << ms;
    }
    touchButton(BTN_LEFT, 0);
    passAt(5001);
    EXPECT_EQ(game.buttons[BTN_LEFT], 0);
}

// Two taps before the game reads its input (during an animation, say) are
// two presses, one after the other.
TEST_F(Touch, EveryTapCountsOnceHoweverQuicklyTheyCome) {
    for (int taps : {1, 2, 3}) {
        resetTouches();
        for (int tap = 0; tap < taps; ++tap) {
            touchButton(BTN_RIGHT, 1);
            touchButton(BTN_RIGHT, 0);
        }
        int presses = 0;
        bool wasHeld = false;
        for (Uint32 ms = 0; ms < 50; ++ms) {
            passAt(ms);
            const bool held = buttonHeld(BTN_RIGHT);
            if (held && !wasHeld) ++presses;
            wasHeld = held;
        }
        EXPECT_EQ(presses, taps);
        EXPECT_EQ(game.buttons[BTN_RIGHT], 0);
    }
}

TEST_F(Touch, SeveralFingersAtOnceAndATapAgainWhileHeldIsAPressOfItsOwn) {
    touchButton(BTN_UP, 1);
    touchButton(BTN_ROTATE_CCW, 1);
    passAt(0);
    EXPECT_EQ(game.buttons[BTN_UP], 1);
    EXPECT_EQ(game.buttons[BTN_ROTATE_CCW], 1);
    buttonHeld(BTN_ROTATE_CCW);
    touchButton(BTN_ROTATE_CCW, 0);
    touchButton(BTN_ROTATE_CCW, 1);  // down again before the release went out
    passAt(1000);
    EXPECT_EQ(game.buttons[BTN_ROTATE_CCW], 1) << "the finger is down again";
    touchButton(BTN_UP, 0);
    buttonHeld(BTN_UP);
    passAt(1001);
    EXPECT_EQ(game.buttons[BTN_UP], 0);
    EXPECT_EQ(game.buttons[BTN_ROTATE_CCW], 1);
    touchButton(BTN_ROTATE_CCW, 0);
    passAt(1002);
    EXPECT_EQ(game.buttons[BTN_ROTATE_CCW], 0) << "the first press, looked at, goes";
    passAt(1003);
    EXPECT_EQ(game.buttons[BTN_ROTATE_CCW], 1) << "the second comes";
    // Buttons the game does not have are ignored.
    touchButton(-1, 1);
    touchButton(BUTTON_COUNT, 1);
    touchButton(99, 1);
    touchButtonRead(-1, false);
    touchButtonRead(99, true);
    passAt(1200);
    EXPECT_EQ(game.buttons[BTN_UP], 0);
}

// In a Classic game, with the rotate gate of 120 ms: a key pressed and let go
// between two passes is never seen, as on the console; a touch tap as short
// turns the tile exactly once.
TEST_F(Touch, ATapTurnsATileWhereAKeyAsShortIsLost) {
    for (bool touch : {false, true}) {
        auto timeline = classicOnStraights();
        timeline->at(1000, [touch] {
            if (touch) {
                touchButton(BTN_ROTATE_CW, 1);
                touchButton(BTN_ROTATE_CW, 0);
            } else {
                scheduleKey(1000, SDLK_SPACE, true);
                scheduleKey(1000, SDLK_SPACE, false);
            }
        });
        timeline->snapshotAt(2000);
        timeline->giveUpAt(60000);
        holdKey(SDLK_ESCAPE, 2100, 2500);
        playBoardGame();
        const int32_t turned = timeline->snapshot(0).state.board[0][0];
        EXPECT_EQ(turned, kindOfSymbol(touch ? '-' : '|')) << (touch ? "touch" : "key");
    }
}

// Taps in a Classic game, each let go at once, on a board of straights with
// the cursor in the top left corner: each acts exactly once, where a held
// button would repeat at the game's pace.
TEST_F(Touch, InAClassicGameEachTapActsExactlyOnce) {
    struct Case {
        const char* what;
        std::vector<Button> taps;
        int column, row;
        char topLeft;  // the tile in the top left corner afterwards
    };
    const Case cases[] = {
        {"right", {BTN_RIGHT}, 1, 0, '|'},
        {"down", {BTN_DOWN}, 0, 1, '|'},
        {"right twice", {BTN_RIGHT, BTN_RIGHT}, 2, 0, '|'},
        {"turn clockwise", {BTN_ROTATE_CW}, 0, 0, '-'},
        {"turn counter-clockwise", {BTN_ROTATE_CCW}, 0, 0, '-'},
        {"turn clockwise twice", {BTN_ROTATE_CW, BTN_ROTATE_CW}, 0, 0, '|'},
        {"down and turn", {BTN_DOWN, BTN_ROTATE_CW}, 0, 1, '|'},
    };
    for (const Case& c : cases) {
        resetTouches();
        auto timeline = classicOnStraights();
        timeline->at(1000, [&c] {
            for (Button button : c.taps) {
                touchButton(button, 1);
                touchButton(button, 0);
            }
        });
        timeline->snapshotAt(2000);
        timeline->giveUpAt(60000);
        holdKey(SDLK_ESCAPE, 2100, 2500);
        playBoardGame();
        const GameState& after = timeline->snapshot(0).state;
        EXPECT_EQ(after.cursorColumn, c.column) << c.what;
        EXPECT_EQ(after.cursorRow, c.row) << c.what;
        EXPECT_EQ(after.board[0][0], kindOfSymbol(c.topLeft)) << c.what;
    }
}

// A finger resting on pause is one press: the pause opens and stays, where a
// key held as long would close it at the pause's next look and open it again.
// The next tap closes it.
TEST_F(Touch, AFingerRestingOnPauseOpensItOnce) {
    auto timeline = classicOnStraights();
    auto pauseShows = [] {
        SDL_Surface* frame = virtualLastFrame();
        for (int x = 8; x < 128; x += 8) {
            const SDL_Color shown = pixelAt(frame, BANNER_SCREEN_X + x, BANNER_SCREEN_Y + 32);
            const SDL_Color banner = pixelAt(game.imgBanners, BANNER_PAUSED + x, 32);
            if (shown.r != banner.r || shown.g != banner.g || shown.b != banner.b) return false;
        }
        return true;
    };
    std::vector<std::pair<Uint32, bool>> seen;
    auto look = [&](Uint32 t) { timeline->at(t, [&, t] { seen.push_back({t, pauseShows()}); }); };
    timeline->at(1000, [] { touchButton(BTN_PAUSE, 1); });
    for (Uint32 t = 1200; t < 3000; t += 50) look(t);
    timeline->at(3000, [] { touchButton(BTN_PAUSE, 0); });
    look(3500);
    timeline->at(4000, [] {
        touchButton(BTN_PAUSE, 1);
        touchButton(BTN_PAUSE, 0);
    });
    look(4500);
    timeline->giveUpAt(60000);
    holdKey(SDLK_ESCAPE, 5000, 5400);
    playBoardGame();
    ASSERT_EQ(seen.size(), 38u);
    for (size_t i = 0; i + 1 < seen.size(); ++i) EXPECT_TRUE(seen[i].second) << "paused at " << seen[i].first;
    EXPECT_FALSE(seen.back().second) << "the second tap went on with the game";
}

}  // namespace
