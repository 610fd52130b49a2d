// A game started from a folder without its font or sounds plays on without
// them, and says once, on standard error, which files it did not find where.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "app/asset_report.h"
#include "replay_support.h"

namespace {

struct MissingCase {
    bool font, sounds;  // which of them the folder holds
    const char* expected;
};

const MissingCase MISSING_CASES[] = {
    {true, true, ""},
    {false, true, ": font.ttf (playing on with no text)"},
    {true, false, ": sounds/win.wav, sounds/bgm.wav (playing on with no sound)"},
    {false, false, ": font.ttf, sounds/win.wav, sounds/bgm.wav (playing on with no text and no sound)"},
};

TEST(MissingAssets, TheLineNamesEachMissingFileAndWhatIsLost) {
    for (const MissingCase& c : MISSING_CASES) {
        ScopedWorkDir folder(false, false);
        if (c.font) writeFile(folder.path() + "/font.ttf", "font");
        if (c.sounds) {
            mkdir((folder.path() + "/sounds").c_str(), 0755);
            writeFile(folder.path() + "/sounds/win.wav", "wav");
            writeFile(folder.path() + "/sounds/bgm.wav", "wav");
        }
        std::string line =
            missingAssetsLine(folder.path(), {"font.ttf", "sounds/win.wav", "sounds/bgm.wav"});
        std::string expected =
            *c.expected ? "sparkwire: not found in " + folder.path() + c.expected : "";
        EXPECT_EQ(line, expected) << "font " << c.font << ", sounds " << c.sounds;
    }
}

TEST(MissingAssets, TheGameSaysOnceWhatItDidNotFindAndPlaysOn) {
    ReplayOptions options;
    options.withRunData = false;
    ReplayRun run = runReplay("0 down UP\n130 up UP\n200 down SPACE\n", options);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors,
              "sparkwire: not found in " + run.folder->path() +
                  ": font.ttf, sounds/select.wav, sounds/lose.wav, sounds/win.wav, "
                  "sounds/rotate.wav, sounds/closed.wav, sounds/bgm.wav "
                  "(playing on with no text and no sound)\n");
    EXPECT_EQ(readFile(run.file("scores")).size(), 60u);
}

TEST(MissingAssets, NothingIsSaidWhenEverythingIsThere) {
    ReplayRun run = runReplay("0 state\n1 end\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.errors.find("not found"), std::string::npos) << run.errors;
}

}  // namespace
