// The web page's touch buttons as the seam hands them to the game: a tap,
// however short, is held until the game has seen it and its gates could
// open; a finger kept down holds the button; several at once.

#include <gtest/gtest.h>

#include <memory>

#include "board/tracing.h"
#include "board_picture.h"
#include "core/game_state.h"
#include "input/input.h"
#include "modes/board_game.h"
#include "platform/platform.h"
#include "platform/touch.h"
#include "scenario_support.h"
#include "test_support.h"

namespace {

class Touch : public ::testing::Test {
protected:
    void SetUp() override { resetGame(); }

    // One pass's reading of the input at ms.
    void passAt(Uint32 ms) {
        setVirtualTime(ms);
        pollInput();
    }
};

TEST_F(Touch, ATapIsHeldUntilAPassHasSeenItAndTheGatesCouldOpen) {
    touchButton(BTN_ROTATE_CW, 1);
    touchButton(BTN_ROTATE_CW, 0);
    passAt(1000);
    EXPECT_EQ(game.buttons[BTN_ROTATE_CW], 1) << "the tap is seen";
    passAt(1000 + TOUCH_MIN_HOLD_MS - 1);
    EXPECT_EQ(game.buttons[BTN_ROTATE_CW], 1) << "and held long enough";
    passAt(1000 + TOUCH_MIN_HOLD_MS);
    EXPECT_EQ(game.buttons[BTN_ROTATE_CW], 0) << "then let go";
}

TEST_F(Touch, AFingerKeptDownHoldsTheButtonUntilItLifts) {
    touchButton(BTN_LEFT, 1);
    passAt(0);
    passAt(5000);
    EXPECT_EQ(game.buttons[BTN_LEFT], 1);
    touchButton(BTN_LEFT, 0);
    passAt(5001);
    EXPECT_EQ(game.buttons[BTN_LEFT], 0);
}

TEST_F(Touch, SeveralFingersAtOnceAndATapAgainBeforeTheReleaseKeepsItHeld) {
    touchButton(BTN_UP, 1);
    touchButton(BTN_ROTATE_CCW, 1);
    passAt(0);
    EXPECT_EQ(game.buttons[BTN_UP], 1);
    EXPECT_EQ(game.buttons[BTN_ROTATE_CCW], 1);
    touchButton(BTN_ROTATE_CCW, 0);
    touchButton(BTN_ROTATE_CCW, 1);  // down again before the release went out
    passAt(1000);
    EXPECT_EQ(game.buttons[BTN_ROTATE_CCW], 1);
    touchButton(BTN_UP, 0);
    passAt(1001);
    EXPECT_EQ(game.buttons[BTN_UP], 0);
    EXPECT_EQ(game.buttons[BTN_ROTATE_CCW], 1);
    // Buttons the game does not have are ignored.
    touchButton(-1, 1);
    touchButton(BUTTON_COUNT, 1);
    touchButton(99, 1);
    passAt(1002);
    EXPECT_EQ(game.buttons[BTN_ROTATE_CCW], 1);
    EXPECT_EQ(game.buttons[BTN_UP], 0);
}

// In a Classic game, with the rotate gate of 120 ms: a key pressed and let go
// between two passes is never seen, as on the console; a touch tap as short
// turns the tile exactly once.
TEST_F(Touch, ATapTurnsATileWhereAKeyAsShortIsLost) {
    for (bool touch : {false, true}) {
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
        playBoardGame(1);
        const int32_t turned = timeline->snapshot(0).state.board[0][0];
        EXPECT_EQ(turned, kindOfSymbol(touch ? '-' : '|')) << (touch ? "touch" : "key");
    }
}

}  // namespace
