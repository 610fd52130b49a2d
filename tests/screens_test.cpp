// The modal screens: banners over the last frame, the pause and the score
// board, what closes them, and the drain timer they hold still.

#include <gtest/gtest.h>

#include "board_picture.h"
#include "core/game_state.h"
#include "gfx/blit.h"
#include "gfx/screens.h"
#include "gfx/sprites.h"
#include "platform/virtual_platform.h"
#include "scenario_support.h"
#include "test_support.h"

namespace {

class Screens : public ::testing::Test {
protected:
    void SetUp() override {
        resetGame();
        useTestScreen();
        useTestSound();
        setBoard(BoardPicture(BOARD_ROWS, "||||||"));
    }
};

bool sameColour(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

TEST_F(Screens, ABannerLiesOverTheLastFrameAndHoldsThreeSeconds) {
    // Paint the screen plain: the banner must not redraw the board under it.
    SDL_FillRect(game.screen, nullptr, SDL_MapRGB(game.screen->format, 0, 0, 255));
    showBanner(game.sndWin, BANNER_STAGE_CLEAR);
    EXPECT_EQ(Mix_GetChunk(0), game.sndWin);
    SDL_Surface* frame = virtualLastFrame();
    EXPECT_TRUE(sameColour(pixelAt(frame, 10, 10), SDL_Color{0, 0, 255, 0}));
    EXPECT_TRUE(sameColour(pixelAt(frame, BANNER_SCREEN_X + 70, BANNER_SCREEN_Y + 20),
                           pixelAt(game.imgBanners, BANNER_STAGE_CLEAR + 70, 20)));
    EXPECT_TRUE(sameColour(pixelAt(frame, BANNER_SCREEN_X - 1, BANNER_SCREEN_Y),
                           SDL_Color{0, 0, 255, 0}));
    EXPECT_EQ(virtualFrameCount(), 1u);
    EXPECT_GE(virtualNow(), 3001u);
    EXPECT_LE(virtualNow(), 3005u);
}

TEST_F(Screens, ABannerCanBeSkippedOnlyAfterHalfASecond) {
    struct Case {
        const char* what;
        Uint32 pressAt, releaseAt;
        Uint32 earliest, latest;
    };
    const Case cases[] = {
        {"held from the start", 0, 5000, 501, 505},
        {"tapped inside the first half second", 100, 300, 3001, 3005},
        {"pressed at 2 s", 2000, 2200, 2000, 2003},
    };
    for (const Case& c : cases) {
        SetUp();
        holdKey(SDLK_SPACE, c.pressAt, c.releaseAt);
        showBanner(game.sndLose, BANNER_GAME_OVER);
        EXPECT_GE(virtualNow(), c.earliest) << c.what;
        EXPECT_LE(virtualNow(), c.latest) << c.what;
    }
}

TEST_F(Screens, ThePauseHoldsTheDrainTimerWhereItStood) {
    setVirtualTime(10000);
    game.energyTicks = 8000;  // 2000 ms into a drain step
    holdJoyButton(8, 60000, 60130);
    pauseGame();
    EXPECT_GE(virtualNow(), 60000u);
    EXPECT_LE(virtualNow(), 60125u);
    EXPECT_EQ(virtualNow() - game.energyTicks, 2000u + 1u);
    SDL_Surface* frame = virtualLastFrame();
    EXPECT_TRUE(sameColour(pixelAt(frame, BANNER_SCREEN_X + 64, BANNER_SCREEN_Y + 40),
                           pixelAt(game.imgBanners, BANNER_PAUSED + 64, 40)));
    // The board was drawn fresh under the banner.
    EXPECT_TRUE(sameColour(pixelAt(frame, 5, 230), pixelAt(game.imgBoard, 5, 230)));
}

TEST_F(Screens, OnlyThePauseButtonEndsThePause) {
    holdKey(SDLK_SPACE, 100, 400);
    holdKey(SDLK_ESCAPE, 100, 400);
    holdKey(SDLK_LSHIFT, 100, 400);
    holdJoyButton(8, 1000, 1130);
    pauseGame();
    EXPECT_GE(virtualNow(), 1000u);
}

TEST_F(Screens, TheScoreBoardShowsTheRunningModesRecords) {
    game.gameMode = MODE_ARCADE;
    game.highScores[MODE_ARCADE][REC_BEST_SCORE] = 1234567;
    game.highScores[MODE_CLASSIC][REC_BEST_SCORE] = 0;
    holdKey(SDLK_SPACE, 500, 630);
    showHighScores();
    // Seven digits drawn in white beside the first label, nothing beside the
    // others but their own numbers.
    SDL_Surface* frame = virtualLastFrame();
    int whiteColumns = 0;
    for (int x = 163; x < 320; ++x) {
        bool white = false;
        for (int y = 98; y < 114; ++y) white = white || sameColour(pixelAt(frame, x, y), {255, 255, 255, 0});
        whiteColumns += white;
    }
    EXPECT_GT(whiteColumns, 40) << "seven digits are wider than this";
    EXPECT_TRUE(sameColour(pixelAt(frame, 30, 5), pixelAt(game.imgScoreBoard, 30, 5)));
}

TEST_F(Screens, TheScoreBoardClosesWithScoresOrRotateButNotQuit) {
    struct Case {
        SDLKey key;
        bool closes;
    };
    for (Case c : {Case{SDLK_LSHIFT, true}, Case{SDLK_SPACE, true}, Case{SDLK_ESCAPE, false},
                   Case{SDLK_RETURN, false}}) {
        SetUp();
        setVirtualTime(1000);
        game.energyTicks = 500;
        holdKey(c.key, 2000, 2130);
        holdKey(SDLK_LSHIFT, 9000, 9130);
        showHighScores();
        EXPECT_EQ(virtualNow() < 3000, c.closes) << SDL_GetKeyName(c.key);
        EXPECT_EQ(virtualNow() - game.energyTicks, 500u + 1u);
    }
}

}  // namespace
