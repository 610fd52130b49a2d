// A long, seeded random player for each mode: twenty virtual minutes of
// buttons held and released at random times, with the game's invariants
// checked every time the game reads its input.

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

#include "core/game_state.h"
#include "modes/arcade_game.h"
#include "modes/board_game.h"
#include "platform/virtual_platform.h"
#include "scenario_support.h"
#include "test_support.h"

namespace {

constexpr Uint32 SOAK_MS = 20 * 60 * 1000;
// Four virtual milliseconds per clock read: the gates and waits behave the
// same, and twenty minutes of play take a few seconds.
constexpr uint32_t SOAK_STEP_US = 4000;

struct RandomButton {
    bool joystick;
    int code;
    double meanGapMs;   // how long it stays up, on average
    double meanHoldMs;  // how long it stays down, on average
};

// Turning and moving often; quitting, the screens and the music rarely.
const RandomButton PLAYER[] = {
    {false, SDLK_SPACE, 700, 150},   {false, SDLK_RETURN, 1500, 150},
    {false, SDLK_LEFT, 900, 250},    {false, SDLK_RIGHT, 900, 250},
    {false, SDLK_UP, 1200, 200},     {false, SDLK_DOWN, 1000, 300},
    {false, SDLK_LSHIFT, 40000, 200}, {true, 8, 45000, 200},
    {true, 10, 30000, 150},          {true, 11, 25000, 150},
    {false, SDLK_LALT, 20000, 400},  {false, SDLK_RALT, 20000, 400},
    {false, SDLK_ESCAPE, 150000, 150},
};

void scheduleRandomPlayer(unsigned seed) {
    std::mt19937 random(seed);
    for (const RandomButton& button : PLAYER) {
        std::exponential_distribution<double> gap(1.0 / button.meanGapMs);
        std::exponential_distribution<double> hold(1.0 / button.meanHoldMs);
        double t = gap(random);
        while (t < SOAK_MS) {
            Uint32 down = Uint32(t);
            Uint32 up = down + 1 + Uint32(hold(random));
            if (button.joystick) {
                holdJoyButton(button.code, down, up);
            } else {
                holdKey(SDLKey(button.code), down, up);
            }
            t = up + gap(random);
        }
    }
    // Then short taps that close any screen left open and quit the game. Each
    // is shorter than the gates that would open a screen again.
    const int closers[] = {-8, SDLK_LSHIFT, SDLK_ESCAPE};
    for (Uint32 k = 0; k < 240; ++k) {
        Uint32 at = SOAK_MS + 2000 + 250 * k;
        int closer = closers[k % 3];
        if (closer < 0) {
            holdJoyButton(-closer, at, at + 60);
        } else {
            holdKey(SDLKey(closer), at, at + 60);
        }
    }
}

struct SoakReport {
    long checks = 0;
    long games = 0;
    long stagesCleared = 0;
    int highestLevel = 0;
    int32_t records[MODE_COUNT][RECORD_COUNT] = {};
    int lastLevel = 0;
};

SoakReport report;
int soakMode = MODE_CLASSIC;
// In short-stage games every bulb clears the stage, so the soak walks through
// many stages and up to the highest level.
bool shortStages = false;

// The rules that must hold whenever the player can act.
void checkInvariants() {
    ++report.checks;
    bool fullBoard = soakMode != MODE_ARCADE;
    for (int c = 0; c < BOARD_COLUMNS; ++c) {
        for (int r = 0; r < BOARD_ROWS; ++r) {
            int32_t kind = game.board[c][r];
            ASSERT_TRUE(kind >= 0 && kind <= TILE_KIND_COUNT) << "cell " << c << "," << r;
            ASSERT_TRUE(game.lockedCells[c][r] == 0 || game.lockedCells[c][r] == 1);
            if (game.lockedCells[c][r] == 1) {
                ASSERT_NE(kind, 0) << "lock on an empty cell " << c << "," << r;
            }
            if (fullBoard) {
                ASSERT_NE(kind, 0) << "hole at " << c << "," << r << " while the player can act";
            }
        }
    }
    ASSERT_GE(game.energy, 0);
    ASSERT_LE(game.energy, ENERGY_MAX);
    ASSERT_GE(game.cursorColumn, 0);
    ASSERT_LT(game.cursorColumn, BOARD_COLUMNS);
    ASSERT_GE(game.cursorRow, 0);
    ASSERT_LT(game.cursorRow, BOARD_ROWS);
    ASSERT_GE(game.bulbsToGo, 0);
    ASSERT_GE(game.volume, 0);
    ASSERT_LE(game.volume, 128);
    ASSERT_LE(game.level, soakMode == MODE_ARCADE ? 30 : 40);
    if (soakMode == MODE_GAMBIT) {
        ASSERT_EQ(game.level, 1);
    }
    for (int m = 0; m < MODE_COUNT; ++m)
        for (int r = 0; r < RECORD_COUNT; ++r) {
            ASSERT_GE(game.highScores[m][r], report.records[m][r]) << "record " << m << "," << r << " fell";
            report.records[m][r] = game.highScores[m][r];
        }
    if (shortStages && game.bulbsToGo > 1) game.bulbsToGo = 1;
    if (game.level > report.lastLevel) report.stagesCleared += game.level - report.lastLevel;
    report.lastLevel = game.level;
    if (game.level > report.highestLevel) report.highestLevel = game.level;
}

void soak(int mode, unsigned seed) {
    resetGame();
    useTestScreen();
    useTestSound();
    useVirtualPlatform(SOAK_STEP_US);
    report = SoakReport{};
    soakMode = mode;
    game.musicOn = 1;
    scheduleRandomPlayer(seed);
    setPollWatcher(checkInvariants);
    Timeline timeline;
    timeline.giveUpAt(SOAK_MS + 5 * 60 * 1000);  // a game that never ends

    std::mt19937 levels(seed);
    const int highestLevel = mode == MODE_ARCADE ? 30 : 40;
    while (virtualNow() < SOAK_MS && !::testing::Test::HasFatalFailure()) {
        // Every other game starts at a random level and has short stages.
        shortStages = report.games % 2 == 1;
        game.level = shortStages && mode != MODE_GAMBIT ? 1 + int(levels() % highestLevel) : 1;
        report.lastLevel = game.level;
        game.gameMode = mode;
        ++report.games;
        if (mode == MODE_ARCADE) {
            playArcadeGame();
        } else {
            playBoardGame();
        }
        EXPECT_EQ(game.score, 0) << "a finished game leaves no score behind";
    }
    setPollWatcher(nullptr);
    std::printf("soak of mode %d: %ld checks, %u frames, %ld games, %ld stages cleared, "
                "highest level %d, best score %d, longest link %d\n",
                mode, report.checks, virtualFrameCount(), report.games, report.stagesCleared,
                report.highestLevel, game.highScores[mode][REC_BEST_SCORE],
                game.highScores[mode][REC_LONGEST_LINK]);
}

TEST(Soak, ClassicTwentyMinutes) { soak(MODE_CLASSIC, 11); }
TEST(Soak, GambitTwentyMinutes) { soak(MODE_GAMBIT, 22); }
TEST(Soak, ArcadeTwentyMinutes) { soak(MODE_ARCADE, 33); }

}  // namespace
