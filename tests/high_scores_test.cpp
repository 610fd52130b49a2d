// The records file: what loads from files of every length, the exact byte
// layout, and saves that never leave the old records damaged.

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "app/game_state.h"
#include "persist/high_scores.h"
#include "test_support.h"

namespace {

class HighScoresTest : public ::testing::Test {
protected:
    void SetUp() override { resetGame(); }
    ScopedWorkDir folder;
};

// Fifteen distinct records, value 1000 * mode + record + 1.
void fillDistinctRecords() {
    for (int mode = 0; mode < MODE_COUNT; ++mode)
        for (int record = 0; record < RECORD_COUNT; ++record)
            game.highScores[mode][record] = 1000 * mode + record + 1;
}

std::string savedBytes() {
    saveHighScores();
    return readFile(SCORES_PATH);
}

// Runs body in a child process; returns how the child ended (waitpid status).
template <typename Body>
int inChild(Body body) {
    pid_t child = fork();
    if (child == 0) {
        body();
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

TEST_F(HighScoresTest, MissingFileLeavesEveryRecordAtZero) {
    game.highScores[1][2] = 0;
    loadHighScores();
    for (auto& mode : game.highScores)
        for (int32_t record : mode) EXPECT_EQ(record, 0);
}

TEST_F(HighScoresTest, LoadsTheRecordsAFileHoldsWhole) {
    fillDistinctRecords();
    std::string full = savedBytes();
    ASSERT_EQ(full.size(), 60u);
    full += "extra";  // a longer file: only the first 60 bytes count

    struct Case {
        size_t length;
        int recordsLoaded;
    };
    for (Case c : {Case{0, 0}, Case{20, 5}, Case{59, 14}, Case{60, 15}, Case{61, 15}, Case{65, 15},
                   Case{3, 0}, Case{22, 5}}) {
        resetGame();
        writeFile(SCORES_PATH, full.substr(0, c.length));
        loadHighScores();
        for (int i = 0; i < 15; ++i) {
            int mode = i / 5, record = i % 5;
            int expected = i < c.recordsLoaded ? 1000 * mode + record + 1 : 0;
            EXPECT_EQ(game.highScores[mode][record], expected)
                << c.length << "-byte file, record " << i;
        }
    }
}

TEST_F(HighScoresTest, RecordsAreLittleEndianModeByMode) {
    game.highScores[0][REC_BEST_SCORE] = 1234;
    game.highScores[1][REC_LONGEST_LINK] = -2;
    game.highScores[2][REC_BEST_COMBO] = 0x01020304;
    std::string bytes = savedBytes();
    ASSERT_EQ(bytes.size(), 60u);
    EXPECT_EQ(bytes.substr(0, 4), std::string("\xD2\x04\x00\x00", 4));
    EXPECT_EQ(bytes.substr(20 + 8, 4), std::string("\xFE\xFF\xFF\xFF", 4));
    EXPECT_EQ(bytes.substr(40 + 16, 4), std::string("\x04\x03\x02\x01", 4));
    EXPECT_EQ(bytes.substr(4, 4), std::string(4, '\0'));
}

TEST_F(HighScoresTest, SaveThenLoadGivesTheSameTableNegativesIncluded) {
    fillDistinctRecords();
    game.highScores[0][0] = -5;
    game.highScores[2][4] = INT32_MIN;
    GameState saved = game;
    saveHighScores();
    resetGame();
    loadHighScores();
    for (int mode = 0; mode < MODE_COUNT; ++mode)
        for (int record = 0; record < RECORD_COUNT; ++record)
            EXPECT_EQ(game.highScores[mode][record], saved.highScores[mode][record]);
    EXPECT_FALSE(std::filesystem::exists("scores.tmp"));
}

TEST_F(HighScoresTest, RecordsOnlyRise) {
    game.gameMode = MODE_GAMBIT;
    game.highScores[MODE_GAMBIT][REC_BEST_SCORE] = -7;
    raiseRecord(REC_BEST_SCORE, -8);
    EXPECT_EQ(game.highScores[MODE_GAMBIT][REC_BEST_SCORE], -7);
    raiseRecord(REC_BEST_SCORE, 0);
    EXPECT_EQ(game.highScores[MODE_GAMBIT][REC_BEST_SCORE], 0);
    EXPECT_EQ(game.highScores[MODE_CLASSIC][REC_BEST_SCORE], 0);
}

TEST_F(HighScoresTest, ASaveThatDiesHalfWayLeavesTheOldRecords) {
    fillDistinctRecords();
    std::string old = savedBytes();
    game.highScores[0][0] = 99999;
    // The child may write no more than 30 bytes to any file: the kernel stops
    // it in the middle of the save.
    int status = inChild([] {
        signal(SIGXFSZ, SIG_DFL);
        rlimit limit = {30, 30};
        setrlimit(RLIMIT_FSIZE, &limit);
        saveHighScores();
    });
    ASSERT_TRUE(WIFSIGNALED(status) || WEXITSTATUS(status) == 0);
    EXPECT_EQ(readFile(SCORES_PATH), old);
}

TEST_F(HighScoresTest, WritesInPlaceWhenNoTemporaryFileCanBeMade) {
    std::filesystem::create_directory("scores.tmp");  // blocks the temporary file
    fillDistinctRecords();
    std::string bytes = savedBytes();
    ASSERT_EQ(bytes.size(), 60u);
    resetGame();
    loadHighScores();
    EXPECT_EQ(game.highScores[2][4], 2005);
}

TEST_F(HighScoresTest, AReadOnlyFolderKeepsItsFileAndTheGameGoesOn) {
    fillDistinctRecords();
    std::string old = savedBytes();
    game.highScores[0][0] = 4242;
    chmod(".", 0555);
    chmod(SCORES_PATH, 0444);
    // Root may write anywhere: the save then runs with an ordinary user's rights.
    passwd* nobody = getpwnam("nobody");
    uid_t uid = nobody != nullptr ? nobody->pw_uid : 65534;
    gid_t gid = nobody != nullptr ? nobody->pw_gid : 65534;
    int status = inChild([uid, gid] {
        if (geteuid() == 0 && (setgid(gid) != 0 || setuid(uid) != 0)) _exit(3);
        saveHighScores();
        _exit(0);
    });
    chmod(".", 0755);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(readFile(SCORES_PATH), old);
    EXPECT_FALSE(std::filesystem::exists("scores.tmp"));
}

}  // namespace
