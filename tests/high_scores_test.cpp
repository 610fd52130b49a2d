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
#include <vector>

#include "core/game_state.h"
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

void expectCleanExit(int status) {
    ASSERT_TRUE(WIFEXITED(status)) << "the child was killed by signal " << WTERMSIG(status);
    ASSERT_EQ(WEXITSTATUS(status), 0);
}

// Everything the folder holds besides the scores file.
std::vector<std::string> strayFiles() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("."))
        if (entry.path().filename() != "scores") names.push_back(entry.path().filename());
    return names;
}

TEST_F(HighScoresTest, AReadOnlyFolderKeepsItsFileAndTheGameGoesOn) {
    fillDistinctRecords();
    std::string old = savedBytes();
    game.highScores[0][0] = 4242;
    chmod(".", 0555);
    chmod(SCORES_PATH, 0444);
    int status = inChild([] {
        becomeOrdinaryUser();
        saveHighScores();
    });
    chmod(".", 0755);
    expectCleanExit(status);
    EXPECT_EQ(readFile(SCORES_PATH), old);
    EXPECT_TRUE(strayFiles().empty());
}

// A shared folder the player may not add files to, holding a scores file
// they may write: the records go into the file where it stands, and a file
// longer than the records is cut back only after they are written.
TEST_F(HighScoresTest, WritesInPlaceWhereNoNewFileCanBeMade) {
    writeFile(SCORES_PATH, std::string(65, '\0'));
    chmod(SCORES_PATH, 0666);
    chmod(".", 0555);
    fillDistinctRecords();
    int status = inChild([] {
        becomeOrdinaryUser();
        saveHighScores();
    });
    chmod(".", 0755);
    expectCleanExit(status);
    std::string bytes = readFile(SCORES_PATH);
    ASSERT_EQ(bytes.size(), 60u);
    resetGame();
    loadHighScores();
    EXPECT_EQ(game.highScores[2][4], 2005);
}

// The same save, stopped by the kernel after 32 bytes: the file never loses
// its length, and the records beyond the cut are the old ones.
TEST_F(HighScoresTest, AnInPlaceSaveThatDiesHalfWayLosesNothing) {
    std::string old = recordBytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
    writeFile(SCORES_PATH, old);
    chmod(SCORES_PATH, 0666);
    chmod(".", 0555);
    for (auto& mode : game.highScores)
        for (int32_t& record : mode) record = 100;
    int status = inChild([] {
        becomeOrdinaryUser();
        signal(SIGXFSZ, SIG_DFL);
        rlimit limit = {32, 32};
        setrlimit(RLIMIT_FSIZE, &limit);
        saveHighScores();
    });
    chmod(".", 0755);
    ASSERT_TRUE(WIFSIGNALED(status) || WIFEXITED(status));
    std::string bytes = readFile(SCORES_PATH);
    ASSERT_EQ(bytes.size(), 60u);
    EXPECT_EQ(bytes.substr(0, 32), recordBytes({100, 100, 100, 100, 100, 100, 100, 100}));
    EXPECT_EQ(bytes.substr(32), old.substr(32));
}

// A file the player cannot read loads as zeros; saving must not then put
// this run's zeros in its place, nor change its mode or owner.
TEST_F(HighScoresTest, AnUnreadableFileIsLeftUntouched) {
    std::string old = recordBytes({7, 7, 7});
    writeFile(SCORES_PATH, old);
    chmod(SCORES_PATH, 0000);
    chmod(".", 0777);
    game.highScores[1][1] = 5;
    int status = inChild([] {
        becomeOrdinaryUser();
        loadHighScores();
        if (game.highScores[0][0] != 0) _exit(4);
        saveHighScores();
    });
    chmod(".", 0755);
    expectCleanExit(status);
    struct stat info;
    ASSERT_EQ(stat(SCORES_PATH, &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0u);
    EXPECT_EQ(info.st_uid, getuid());
    chmod(SCORES_PATH, 0644);
    EXPECT_EQ(readFile(SCORES_PATH), old);
    EXPECT_TRUE(strayFiles().empty());
}

// Even root leaves a file alone that the player made read-only.
TEST_F(HighScoresTest, AReadOnlyFileStaysAsItIs) {
    std::string old = recordBytes({3, 3, 3, 3});
    writeFile(SCORES_PATH, old);
    chmod(SCORES_PATH, 0444);
    game.highScores[0][0] = 9000;
    saveHighScores();
    EXPECT_EQ(readFile(SCORES_PATH), old);
}

TEST_F(HighScoresTest, TheNewFileKeepsTheOldOnesMode) {
    writeFile(SCORES_PATH, std::string(60, '\0'));
    chmod(SCORES_PATH, 0640);
    game.highScores[0][0] = 1;
    saveHighScores();
    struct stat info;
    ASSERT_EQ(stat(SCORES_PATH, &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(readFile(SCORES_PATH).substr(0, 4), recordBytes({1}));
    EXPECT_TRUE(strayFiles().empty());
}

// A new file takes the player's umask, but never so far that the next run
// cannot read it back: a umask that strips the owner's bits (a web page's
// file system starts with 0777) would otherwise lose every record.
TEST_F(HighScoresTest, ANewFileIsTheRecordsOwnersWhateverTheUmask) {
    struct Case {
        mode_t umask;
        mode_t expectedMode;
    };
    for (const Case& c : {Case{022, 0644}, Case{077, 0600}, Case{0777, 0600}, Case{0277, 0600}}) {
        SCOPED_TRACE(c.umask);
        std::filesystem::remove(SCORES_PATH);
        fillDistinctRecords();
        const mode_t before = umask(c.umask);
        saveHighScores();
        umask(before);
        struct stat info;
        ASSERT_EQ(stat(SCORES_PATH, &info), 0);
        EXPECT_EQ(info.st_mode & 07777, c.expectedMode);
        resetGame();
        loadHighScores();
        EXPECT_EQ(game.highScores[2][4], 2005);
    }
}

// A scores file kept elsewhere through a link: the link stays, and the file
// it points to is replaced next to itself, even through a chain of links or
// before that file exists.
TEST_F(HighScoresTest, ALinkedScoresFileStaysALink) {
    struct Case {
        const char* target;
        bool targetExists;
    };
    for (Case c : {Case{"kept/real-scores", true}, Case{"kept/not-yet", false},
                   Case{"chain", true}}) {
        std::filesystem::remove_all("kept");
        std::filesystem::remove(SCORES_PATH);
        std::filesystem::remove("chain");
        std::filesystem::create_directory("kept");
        if (std::string(c.target) == "chain") {
            symlink("kept/real-scores", "chain");
            writeFile("kept/real-scores", recordBytes({1, 1}));
        } else if (c.targetExists) {
            writeFile(c.target, recordBytes({1, 1}));
        }
        symlink(c.target, SCORES_PATH);
        game.highScores[0][1] = 12;
        saveHighScores();
        std::error_code error;
        EXPECT_TRUE(std::filesystem::is_symlink(SCORES_PATH)) << c.target;
        EXPECT_EQ(std::filesystem::read_symlink(SCORES_PATH).string(), c.target);
        std::string real = std::string(c.target) == "chain" ? "kept/real-scores" : c.target;
        std::string bytes = readFile(real);
        ASSERT_EQ(bytes.size(), 60u) << c.target;
        EXPECT_EQ(bytes.substr(4, 4), recordBytes({12})) << c.target;
        // Nothing left behind in either folder.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator("kept"),
                                std::filesystem::directory_iterator()),
                  1) << c.target;
    }
}

// A link planted where an older version wrote its temporary file is never
// written through, and the scores file does not become that link.
TEST_F(HighScoresTest, APlantedLinkIsNotFollowed) {
    writeFile("victim", "do not touch");
    symlink("victim", "scores.tmp");
    game.highScores[0][0] = 77;
    saveHighScores();
    EXPECT_EQ(readFile("victim"), "do not touch");
    EXPECT_FALSE(std::filesystem::is_symlink(SCORES_PATH));
    EXPECT_EQ(readFile(SCORES_PATH).substr(0, 4), recordBytes({77}));
}

// A pipe or a device by the name of the scores file must neither stall the
// start nor the save; it is left as it is. A stall ends the child by alarm.
TEST_F(HighScoresTest, SpecialFilesNeverBlock) {
    for (const char* name : {"scores", "scores.tmp"}) {
        std::filesystem::remove(SCORES_PATH);
        std::filesystem::remove("scores.tmp");
        ASSERT_EQ(mkfifo(name, 0644), 0);
        int status = inChild([] {
            alarm(10);
            resetGame();
            loadHighScores();
            game.highScores[0][0] = 5;
            saveHighScores();
        });
        expectCleanExit(status);
        struct stat info;
        ASSERT_EQ(lstat(name, &info), 0);
        EXPECT_TRUE(S_ISFIFO(info.st_mode)) << name;
    }
}

// A record on disk that is better than this run's is kept: another copy of
// the game saved it meanwhile.
TEST_F(HighScoresTest, SavingKeepsTheBetterRecordOfFileAndRun) {
    writeFile(SCORES_PATH, recordBytes({50, -3, 0, 9}));
    game.highScores[0][0] = 40;
    game.highScores[0][1] = -1;
    game.highScores[0][2] = 8;
    saveHighScores();
    std::string bytes = readFile(SCORES_PATH);
    ASSERT_EQ(bytes.size(), 60u);
    EXPECT_EQ(bytes.substr(0, 16), recordBytes({50, -1, 8, 9}));
    EXPECT_EQ(bytes.substr(16, 4), recordBytes({0}));
}

// A record is unsaved from the moment it rises above what the run last read
// or wrote until a save has put it on disk; a save that could not write
// (the player's read-only file) leaves it unsaved, and a record lower than
// the file's never counts.
TEST_F(HighScoresTest, ARecordIsUnsavedUntilASaveHasWrittenIt) {
    writeFile(SCORES_PATH, recordBytes({50, 4}));
    loadHighScores();
    EXPECT_FALSE(recordsUnsaved()) << "just read";
    game.highScores[0][1] = 3;
    EXPECT_FALSE(recordsUnsaved()) << "lower than the file's";
    game.gameMode = MODE_GAMBIT;
    raiseRecord(REC_BEST_SCORE, 7);
    EXPECT_TRUE(recordsUnsaved()) << "raised";
    saveHighScores();
    EXPECT_FALSE(recordsUnsaved()) << "saved";

    chmod(SCORES_PATH, 0444);
    raiseRecord(REC_BEST_SCORE, 8);
    saveHighScores();
    EXPECT_TRUE(recordsUnsaved()) << "the file was left alone";
}

// A run takes in what another copy saved meanwhile, record by record, the
// better one winning; a record the file does not hold whole, or no file at
// all, leaves the run's as it is.
TEST_F(HighScoresTest, TakingSavedRecordsKeepsTheBetterOfFileAndRun) {
    game.highScores[0][0] = 40;
    game.highScores[0][1] = -1;
    game.highScores[0][2] = 8;
    game.highScores[1][0] = 7;
    takeBetterSavedRecords();
    EXPECT_EQ(game.highScores[0][0], 40) << "no file";

    writeFile(SCORES_PATH, recordBytes({50, -3, 0, 9}) + std::string("\x63\x00", 2));
    takeBetterSavedRecords();
    const int32_t want[RECORD_COUNT] = {50, -1, 8, 9, 0};
    for (int record = 0; record < RECORD_COUNT; ++record)
        EXPECT_EQ(game.highScores[0][record], want[record]) << record;
    EXPECT_EQ(game.highScores[1][0], 7);
}

// Two programs saving into one folder over and over, each with the better
// half of the records: the file ends with the better value of every record.
TEST_F(HighScoresTest, TwoProgramsSavingAtOnceKeepEachOthersRecords) {
    auto saver = [](int parity) {
        return [parity] {
            for (int i = 0; i < 15; ++i)
                game.highScores[i / 5][i % 5] = i % 2 == parity ? 1000 + i : i;
            for (int round = 0; round < 300; ++round) saveHighScores();
        };
    };
    pid_t first = fork();
    if (first == 0) {
        saver(0)();
        _exit(0);
    }
    pid_t second = fork();
    if (second == 0) {
        saver(1)();
        _exit(0);
    }
    int status = 0;
    waitpid(first, &status, 0);
    expectCleanExit(status);
    waitpid(second, &status, 0);
    expectCleanExit(status);
    resetGame();
    loadHighScores();
    for (int i = 0; i < 15; ++i) EXPECT_EQ(game.highScores[i / 5][i % 5], 1000 + i) << i;
    EXPECT_TRUE(strayFiles().empty());
}

}  // namespace
