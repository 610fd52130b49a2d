// What a page's tests follow a live game by: the screen shown, the title
// menu's lit entry, and how often a loop has seen each button down, so that
// a press from outside can be held exactly until the game has taken it.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/state_line.h"
#include "app/title_menu.h"
#include "board/tracing.h"
#include "board_picture.h"
#include "core/game_state.h"
#include "input/input.h"
#include "modes/board_game.h"
#include "platform/virtual_platform.h"
#include "scenario_support.h"
#include "test_support.h"

namespace {

// A press held from `at` until a loop has seen the key's button down, and
// let go at the very next clock read, as a browser test taps a key.
void tapUntilSeen(Timeline& timeline, SDLKey key, Button button, Uint32 at) {
    auto seenBefore = std::make_shared<uint32_t>(0);
    auto held = std::make_shared<bool>(false);
    timeline.at(at, [=] {
        *seenBefore = game.buttonDownReadings[button];
        *held = true;
        scheduleKey(virtualNow(), key, true);
    });
    timeline.everyRead([=](Uint32 now) {
        if (!*held || game.buttonDownReadings[button] == *seenBefore) return;
        *held = false;
        scheduleKey(now, key, false);
    });
}

TEST(LiveState, AKeyHeldUntilTheGameHasSeenItActsOnceAtAnyPhaseOfTheMenusGate) {
    for (Uint32 phase = 0; phase < 2 * (INPUT_REPEAT_MS + 1); phase += 7) {
        resetGame();
        useTestScreen();
        Timeline timeline;
        timeline.giveUpAt(10000);
        const Uint32 tapAt = 1000 + phase;
        tapUntilSeen(timeline, SDLK_DOWN, BTN_DOWN, tapAt);
        timeline.snapshotAt(tapAt + 400);
        tapUntilSeen(timeline, SDLK_DOWN, BTN_DOWN, tapAt + 500);
        holdKey(SDLK_SPACE, tapAt + 1500, tapAt + 1700);
        EXPECT_EQ(titleMenu(), MENU_EXIT) << "two taps, the first at " << tapAt << " ms";
        const GameState& seen = timeline.snapshot(0).state;
        EXPECT_EQ(seen.menuEntry, MENU_MODE) << "the lit entry after a tap at " << tapAt << " ms";
        EXPECT_EQ(seen.shownScreen, SCREEN_TITLE);
        EXPECT_EQ(seen.buttonDownReadings[BTN_DOWN], 1u) << "tapped at " << tapAt << " ms";
    }
}

TEST(LiveState, TheScreenShownFollowsTheGameIntoItsModalScreensAndBack) {
    resetGame();
    useTestScreen();
    Timeline timeline;
    timeline.giveUpAt(60000);
    game.level = 1;
    game.gameMode = MODE_CLASSIC;
    timeline.at(5, [] {
        setBoard(BoardPicture(BOARD_ROWS, "||||||"));
        retrace();
        game.circuitPending = 0;
    });
    const Uint32 times[] = {500, 1500, 2500, 3500, 4500};
    holdKey(SDLK_LSHIFT, 1000, 1100);  // the score board
    holdKey(SDLK_SPACE, 2000, 2100);   // closes it
    holdJoyButton(8, 3000, 3100);      // the console's Start: the pause
    holdJoyButton(8, 4000, 4100);      // and on again
    for (Uint32 t : times) timeline.snapshotAt(t);
    holdKey(SDLK_ESCAPE, 5000, 5100);
    playBoardGame();
    const ShownScreen expected[] = {SCREEN_BOARD, SCREEN_SCORE_BOARD, SCREEN_BOARD, SCREEN_PAUSE,
                                    SCREEN_BOARD};
    for (size_t i = 0; i < std::size(times); ++i)
        EXPECT_EQ(timeline.snapshot(i).state.shownScreen, expected[i]) << "at " << times[i] << " ms";
}

TEST(LiveState, TheLiveLineIsTheStateLineWithWhatAPageFollowsAddedAtItsEnd) {
    resetGame();
    useTestScreen();
    game.shownScreen = SCREEN_SCORE_BOARD;
    game.menuEntry = MENU_EXIT;
    game.buttonDownReadings[BTN_UP] = 3;
    const std::string line = stateLine(42);
    const std::string live = liveStateLine(42);
    ASSERT_EQ(live.compare(0, line.size() - 1, line, 0, line.size() - 1), 0) << live;
    // No sound device is open here: it does not play.
    const std::string added =
        ",\"screen\":\"score board\",\"menuEntry\":2,\"soundPlaying\":0,\"buttonDownReadings\":[0,3,";
    EXPECT_EQ(live.substr(line.size() - 1, added.size()), added) << live;
    EXPECT_NE(live.find("\"tileSides\":[[0,0,0,0],[0,1,0,1],["), std::string::npos)
        << "the empty cell first, then each kind: " << live;
    EXPECT_EQ(live.back(), '}');
}

}  // namespace
