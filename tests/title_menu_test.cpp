// The title menu, played through the replay tool: the lamps, the mode name,
// the order of the gated actions, the volume and the way out.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "gfx/embedded_images.h"
#include "replay_support.h"

namespace {

constexpr int LAMP_POINTS[3][2][2] = {
    {{121, 158}, {185, 158}},
    {{84, 174}, {233, 174}},
    {{121, 195}, {185, 195}},
};

// How far the 19 x 19 block at (x, y) of a shot is from the lit lamp picture.
double distanceFromLitLamp(SDL_Surface* shot, SDL_Surface* lamp, int x, int y) {
    long total = 0;
    for (int dy = 0; dy < 19; ++dy) {
        for (int dx = 0; dx < 19; ++dx) {
            SDL_Color a = pixelAt(shot, x + dx, y + dy);
            SDL_Color b = pixelAt(lamp, dx, dy);
            total += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
        }
    }
    return double(total) / (19 * 19 * 3);
}

// The entry whose two lamps are lit in a shot, or -1 when not exactly one is.
int litEntry(const ReplayRun& run, const std::string& shotName) {
    SDL_Surface* shot = loadShot(run, shotName);
    SDL_Surface* lamp = SDL_LoadBMP_RW(
        SDL_RWFromConstMem(menuCursorBmp, int(menuCursorBmpSize)), 1);
    int found = -1;
    int count = 0;
    for (int entry = 0; entry < 3; ++entry) {
        bool lit = true;
        for (const auto& point : LAMP_POINTS[entry])
            lit = lit && distanceFromLitLamp(shot, lamp, point[0], point[1]) < 8.0;
        if (lit) {
            found = entry;
            ++count;
        }
    }
    SDL_FreeSurface(lamp);
    SDL_FreeSurface(shot);
    return count == 1 ? found : -1;
}

TEST(TitleMenu, AHeldKeyStepsThroughTheEntriesAboutEvery96MsAndWraps) {
    struct Case {
        const char* key;
        int entries[5];  // lit at 50, 150, 250, 345 and 440 ms
    };
    for (Case c : {Case{"DOWN", {0, 1, 2, 0, 1}}, Case{"UP", {0, 2, 1, 0, 2}}}) {
        ReplayRun run = runReplay(std::string("0 down ") + c.key +
                                  "\n50 shot 0.bmp\n150 shot 1.bmp\n250 shot 2.bmp\n"
                                  "345 shot 3.bmp\n440 shot 4.bmp\n500 end\n");
        ASSERT_EQ(run.status, 0) << run.errors;
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(litEntry(run, std::to_string(i) + ".bmp"), c.entries[i]) << c.key << " " << i;
    }
}

TEST(TitleMenu, TheModeWalksBetweenTheEndsOnTheModeEntryOnly) {
    ReplayRun run = runReplay(
        // On the start entry the arrows do nothing.
        "0 down RIGHT\n300 up RIGHT\n400 state\n"
        // Down once to the mode entry.
        "420 down DOWN\n500 up DOWN\n600 state\n"
        "700 down RIGHT\n800 state\n900 state\n1000 state\n1400 state\n1500 up RIGHT\n"
        "1600 down LEFT\n1700 state\n1800 state\n2300 state\n2400 up LEFT\n"
        "2500 end\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    std::vector<int> modes;
    for (const StateLine& line : run.states) modes.push_back(line.value("menuMode"));
    EXPECT_EQ(modes, (std::vector<int>{0, 0, 1, 2, 2, 2, 1, 0, 0, 0}));
}

TEST(TitleMenu, DownBeatsConfirmSoNothingStarts) {
    ReplayRun run = runReplay(
        "0 down DOWN\n0 down SPACE\n"
        "150 shot moved.bmp\n"
        "900 state\n"
        "950 end\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(litEntry(run, "moved.bmp"), 1);
    // A started game would have set the level to 1.
    EXPECT_EQ(run.states.at(0).value("level"), 0);
}

TEST(TitleMenu, ConfirmOnTheModeEntryIsPassedOverSoTheArrowStillActs) {
    ReplayRun run = runReplay(
        "0 down DOWN\n130 up DOWN\n"
        "200 down SPACE\n200 down RIGHT\n"
        "350 state\n"
        "600 state\n"
        "700 end\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.states.at(0).value("menuMode"), 1);
    EXPECT_EQ(run.states.at(1).value("menuMode"), 2);
    EXPECT_EQ(run.states.at(1).value("level"), 0);
}

TEST(TitleMenu, VolumeStepsOncePerGateOpeningWithinItsBounds) {
    ReplayRun run = runReplay(
        "0 down LALT\n500 state\n500 up LALT\n"
        "600 down RALT\n1600 state\n1600 up RALT\n"
        "1700 end\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.states.at(0).value("volume"), 128);
    int lowered = 128 - run.states.at(1).value("volume");
    EXPECT_GE(lowered, 9);
    EXPECT_LE(lowered, 11);
}

TEST(TitleMenu, TheExitEntrySavesTheRecordsAndEndsCleanly) {
    ReplayRun run = runReplay("0 down UP\n130 up UP\n200 down SPACE\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(run.states.size(), 1u);  // the last state line, printed on the way out
    std::string scores = readFile(run.file("scores"));
    EXPECT_EQ(scores, std::string(60, '\0'));
}

}  // namespace
