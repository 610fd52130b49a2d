// The real programs in the ways a player's machine ends or starves them: a
// terminal's Ctrl+C, a closed terminal and a desktop logging out end the game
// with its records saved; a game that set a record saves it at once; no
// display, damaged sound files and odd scores files neither hang the game
// nor cost a record.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/lifecycle.h"
#include "core/game_state.h"
#include "platform/virtual_platform.h"
#include "replay_support.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

// Starts the game binary itself in folder with the environment given (on
// top of a clean one), optionally with one signal ignored and something
// more done in its process just before; returns its pid.
pid_t startGame(const std::string& folder, const std::vector<std::string>& environment,
                int ignoredSignal = 0, const std::function<void()>& inChild = nullptr) {
    pid_t child = fork();
    if (child == 0) {
        // As a terminal starts it, whatever the suite was started under
        // (nohup, a background job).
        for (int number : {SIGINT, SIGHUP, SIGTERM}) signal(number, SIG_DFL);
        if (ignoredSignal != 0) signal(ignoredSignal, SIG_IGN);
        if (chdir(folder.c_str()) != 0) _exit(127);
        int err = open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(err, 2);
        clearenv();
        setenv("PATH", "/usr/bin:/bin", 1);
        for (const std::string& entry : environment) putenv(const_cast<char*>(entry.c_str()));
        alarm(60);  // a game that does not end must not hang the suite
        if (inChild) inChild();
        execl(SPARKWIRE_GAME, SPARKWIRE_GAME, static_cast<char*>(nullptr));
        _exit(127);
    }
    return child;
}

int waitExit(pid_t child, int* signal = nullptr) {
    int status = 0;
    waitpid(child, &status, 0);
    if (signal != nullptr) *signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

const std::vector<std::string> HEADLESS = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};

// Ctrl+C, a closed terminal and a desktop logging out: each ends the game
// as its exit entry does, saving the records and ending with status 0. The
// scores file held only the Classic records; the save writes all fifteen.
TEST(Program, EndsWithItsRecordsSavedWhenAskedToFromOutside) {
    for (int number : {SIGINT, SIGTERM, SIGHUP}) {
        ScopedWorkDir folder(true, false);
        writeFile(folder.path() + "/scores", recordBytes({11, 2, 33, 4, 55}));
        pid_t game = startGame(folder.path(), HEADLESS);
        waitForSignalHandler(game, number);
        kill(game, number);
        int signal = 0;
        EXPECT_EQ(waitExit(game, &signal), 0) << strsignal(number) << "; killed by " << signal;
        std::string saved = readFile(folder.path() + "/scores");
        ASSERT_EQ(saved.size(), 60u) << strsignal(number);
        EXPECT_EQ(saved.substr(0, 20), recordBytes({11, 2, 33, 4, 55}));
        EXPECT_EQ(saved.substr(20), std::string(40, '\0'));
    }
}

bool signalIn(pid_t process, const char* field, int number) {
    std::ifstream in("/proc/" + std::to_string(process) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.compare(0, std::strlen(field), field) == 0)
            return std::stoull(line.substr(std::strlen(field)), nullptr, 16) & (1ull << (number - 1));
    return false;
}

// Started under nohup (SIGHUP ignored), the game keeps it ignored: closing
// the terminal does not end it. Other requests still end it as usual.
TEST(Program, ASignalStartedIgnoredStaysIgnored) {
    ScopedWorkDir folder(true, false);
    pid_t game = startGame(folder.path(), HEADLESS, SIGHUP);
    waitForSignalHandler(game, SIGTERM);
    EXPECT_TRUE(signalIn(game, "SigIgn:", SIGHUP));
    EXPECT_FALSE(signalIn(game, "SigCgt:", SIGHUP));
    kill(game, SIGTERM);
    EXPECT_EQ(waitExit(game), 0);
    EXPECT_EQ(readFile(folder.path() + "/scores").size(), 60u);
}

// With no display and no driver chosen, the only video driver that opens
// draws nowhere: the game says so and fails instead of running unseen.
TEST(Program, WithNoDisplayItSaysSoAndFails) {
    ScopedWorkDir folder(true, false);
    pid_t game = startGame(folder.path(), {"SDL_AUDIODRIVER=dummy",
                                           "XDG_RUNTIME_DIR=" + folder.path()});
    EXPECT_EQ(waitExit(game), 1);
    std::string errors = readFile(folder.path() + "/stderr.txt");
    EXPECT_NE(errors.find("sparkwire: no display"), std::string::npos) << errors;
    EXPECT_FALSE(fs::exists(folder.path() + "/scores"));
}

// However the world ends a game in the middle, just after its first circuit
// set the Classic records, those records reach the disk: a request to end
// from outside (SIGTERM), a library that calls exit() from inside a frame
// (Xlib does when the display goes away; the exit then ends by its status,
// not by a crash, while the music plays), and the window asked to close (as
// a desktop logging out asks before it ends the program; the game plays on).
// The game runs on the virtual clock in a fresh process of its own, which
// runs the test again up to the game and finds the folder by its name.
bool recordOnDisk() { return readFile("scores").substr(0, 4) == recordBytes({25}); }

using WorldEnd = void (*)();  // in the game's process, at 3000 ms on its clock
WorldEnd worldEnd = nullptr;

void expectTheRecordKeptWhen(WorldEnd end, int status) {
    std::unique_ptr<ScopedWorkDir> folder;
    if (const char* shared = std::getenv("SPARKWIRE_TEST_FOLDER")) {
        fs::current_path(shared);
    } else {
        folder = std::make_unique<ScopedWorkDir>(true);
        setenv("SPARKWIRE_TEST_FOLDER", folder->path().c_str(), 1);
    }
    worldEnd = end;
    EXPECT_EXIT(
        {
            // As the game's main starts.
            catchQuitSignals(leaveOnRequest);
            keepRecordsOnEveryEnd();
            useVirtualPlatform();
            // Classic started at this moment deals a board that closes a
            // circuit at once.
            scheduleKey(600, SDLK_SPACE, true);
            scheduleKey(700, SDLK_SPACE, false);
            setClockWatcher([](Uint32 now) {
                if (now != 3000) return;
                if (game.highScores[MODE_CLASSIC][REC_BEST_SCORE] == 0) std::_Exit(4);
                if (recordOnDisk()) std::_Exit(6);  // saved already: nothing to show
                worldEnd();
            });
            setenv("SDL_VIDEODRIVER", "dummy", 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            runGame();
            std::_Exit(3);  // only reached if the game ended some other way
        },
        ::testing::ExitedWithCode(status), "");
    unsetenv("SPARKWIRE_TEST_FOLDER");
    std::string saved = readFile("scores");
    ASSERT_EQ(saved.size(), 60u);
    EXPECT_EQ(saved.substr(0, 4), recordBytes({25}));
}

TEST(ProgramDeathTest, ARequestToEndMidGameKeepsTheRecordJustSet) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    expectTheRecordKeptWhen([] { raise(SIGTERM); }, 0);
}

TEST(ProgramDeathTest, ALibrarysExitMidGameKeepsTheRecordJustSet) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    expectTheRecordKeptWhen([] { std::exit(1); }, 1);
}

TEST(ProgramDeathTest, AWindowAskedToCloseMidGameSavesTheRecordAndPlaysOn) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    expectTheRecordKeptWhen(
        [] {
            SDL_Event close = {};
            close.type = SDL_QUIT;
            scheduleEvent(3000, close);
            setClockWatcher([](Uint32 now) {
                // Half a second later: still in the game, the record on disk.
                if (now == 3500) std::_Exit(recordOnDisk() && game.level == 1 ? 0 : 5);
            });
        },
        0);
}

// A game that set a record saves at its end, before the title menu comes
// back; a game that set none leaves the disk alone.
TEST(Program, AGameThatSetARecordSavesItAtOnce) {
    struct Case {
        Uint32 start;      // when Classic is started
        int32_t bestScore; // the record that game sets, 0 for none
    };
    for (Case c : {Case{600, 25}, Case{300, 0}}) {
        std::string script = std::to_string(c.start) + " down SPACE\n" +
                             std::to_string(c.start + 100) + " up SPACE\n" +
                             "2000 down ESCAPE\n2100 up ESCAPE\n4000 end\n";
        ReplayRun run = runReplay(script);
        ASSERT_EQ(run.status, 0) << run.errors;
        if (c.bestScore == 0) {
            EXPECT_FALSE(fs::exists(run.file("scores"))) << c.start;
        } else {
            EXPECT_EQ(readFile(run.file("scores")).substr(0, 4), recordBytes({c.bestScore}));
        }
    }
}

// Start a Classic game, leave it, then leave the program by its exit entry.
const char* const PLAY_AND_LEAVE =
    "300 down SPACE\n400 up SPACE\n2000 down ESCAPE\n2100 up ESCAPE\n"
    "3000 down UP\n3100 up UP\n3300 down SPACE\n3400 up SPACE\n";

// A sound file that is no sound, or whose header lies, is not heard; the
// game starts, plays and ends as always instead of spinning for ever.
TEST(Program, DamagedSoundFilesAreSimplyNotHeard) {
    struct Case {
        const char* sound;
        std::string bytes;
    };
    std::string oneHertz = readFile(std::string(SPARKWIRE_RUN_DIR) + "/sounds/rotate.wav");
    oneHertz.replace(24, 4, std::string("\x01\0\0\0", 4));
    const Case cases[] = {
        {"select", std::string("FORM\0\0\0\x04" "AIFF", 12)},
        {"bgm", oneHertz},
        {"closed", std::string("Creative Voice File\x1a\x1a\x00\x0a\x01\x29\x11"
                               "\x01\xff\xff\xff\xa6\x00", 32)},
    };
    for (const Case& c : cases) {
        ReplayOptions options;
        options.withRunData = false;
        options.inChild = [&c] {
            symlink(SPARKWIRE_RUN_DIR "/font.ttf", "font.ttf");
            mkdir("sounds", 0755);
            for (const char* name : {"select", "lose", "win", "rotate", "closed", "bgm"}) {
                std::string target = std::string("sounds/") + name + ".wav";
                if (name == std::string(c.sound))
                    writeFile(target, c.bytes);
                else
                    symlink((std::string(SPARKWIRE_RUN_DIR) + "/" + target).c_str(),
                            target.c_str());
            }
        };
        ReplayRun run = runReplay(PLAY_AND_LEAVE, options);
        EXPECT_EQ(run.status, 0) << c.sound << ": " << run.errors;
        EXPECT_EQ(readFile(run.file("scores")).size(), 60u) << c.sound;
    }
}

// The names the game gives a new scores file while it writes it.
std::vector<std::string> temporaryFiles(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::string name = entry.path().filename();
        if (name.rfind(".scores-", 0) == 0) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// As root, in the tool's process: "scores" becomes the file volume/scores
// mounted on its own, as a container mounts a volume, in a mount namespace
// that ends with the process. Status 77 where that cannot be made.
void mountScoresOnItsOwn() {
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("volume/scores", "scores", nullptr, MS_BIND, nullptr) != 0)
        _exit(77);
}

// Odd scores files met by the whole program leaving by its exit entry.
TEST(Program, OddScoresFilesKeepTheirRecordsThroughAWholeRun) {
    const std::string fiveRecords = recordBytes({9, 8, 7, 6, 5});
    int runningSave = -1;  // a save under way in another copy of the game
    struct Case {
        const char* what;
        std::function<void()> prepare;        // in the folder, before the run
        std::function<void(ReplayRun&)> check;
        void (*inChild)();  // how the tool's process differs (as root only), if it does
    };
    const Case cases[] = {
        {"a pipe named scores",
         [] { mkfifo("scores", 0644); },
         [](ReplayRun& run) {
             struct stat info;
             ASSERT_EQ(lstat(run.file("scores").c_str(), &info), 0);
             EXPECT_TRUE(S_ISFIFO(info.st_mode));
         },
         nullptr},
        {"a scores file linked from elsewhere",
         [&] {
             mkdir("kept", 0755);
             writeFile("kept/scores", fiveRecords);
             symlink("kept/scores", "scores");
         },
         [&](ReplayRun& run) {
             EXPECT_TRUE(fs::is_symlink(run.file("scores")));
             std::string saved = readFile(run.file("kept/scores"));
             ASSERT_EQ(saved.size(), 60u);
             EXPECT_EQ(saved.substr(0, 20), fiveRecords);
         },
         nullptr},
        {"a read-only scores file",
         [&] {
             writeFile("scores", fiveRecords);
             chmod("scores", 0444);
         },
         [&](ReplayRun& run) { EXPECT_EQ(readFile(run.file("scores")), fiveRecords); },
         nullptr},
        {"a scores file the player cannot read",
         [&] {
             writeFile("scores", fiveRecords);
             chmod("scores", 0000);
             chmod(".", 0777);
         },
         [&](ReplayRun& run) {
             struct stat info;
             ASSERT_EQ(stat(run.file("scores").c_str(), &info), 0);
             EXPECT_EQ(info.st_mode & 07777, 0u);
             EXPECT_EQ(info.st_uid, 0u);
             EXPECT_EQ(info.st_size, 20);
         },
         becomeOrdinaryUser},
        {"a scores file with a mode of its own",
         [&] {
             writeFile("scores", fiveRecords);
             chmod("scores", 0640);
         },
         [&](ReplayRun& run) {
             struct stat info;
             ASSERT_EQ(stat(run.file("scores").c_str(), &info), 0);
             EXPECT_EQ(info.st_mode & 07777, 0640u);
             EXPECT_EQ(info.st_size, 60);
         },
         nullptr},
        {"a writable scores file in a folder the player may not add to",
         [&] {
             writeFile("scores", fiveRecords + std::string(45, '\0'));
             chmod("scores", 0666);
             chmod(".", 0555);
         },
         [&](ReplayRun& run) {
             chmod(run.path.c_str(), 0755);
             std::string saved = readFile(run.file("scores"));
             ASSERT_EQ(saved.size(), 60u);  // written in place and cut to size
             EXPECT_EQ(saved.substr(0, 20), fiveRecords);
             EXPECT_EQ(std::distance(fs::directory_iterator(run.path), fs::directory_iterator()),
                       6) << "font, sounds, scores, the script and its two outputs only";
         },
         becomeOrdinaryUser},
        // The player may write the file, but no new file may take its place:
        // the records go into it.
        {"someone else's writable scores file in a shared folder with the sticky bit",
         [&] {
             writeFile("scores", fiveRecords);
             chmod("scores", 0666);
             chmod(".", 01777);
         },
         [&](ReplayRun& run) {
             std::string saved = readFile(run.file("scores"));
             ASSERT_EQ(saved.size(), 60u);
             EXPECT_EQ(saved.substr(0, 20), fiveRecords);
             struct stat info;
             ASSERT_EQ(stat(run.file("scores").c_str(), &info), 0);
             EXPECT_EQ(info.st_uid, 0u);
             EXPECT_EQ(info.st_mode & 07777, 0666u);
             EXPECT_EQ(temporaryFiles(run.path), std::vector<std::string>{});
         },
         becomeOrdinaryUser},
        {"a scores file mounted on its own",
         [&] {
             mkdir("volume", 0755);
             writeFile("volume/scores", fiveRecords);
             writeFile("scores", "");
         },
         [&](ReplayRun& run) {
             std::string saved = readFile(run.file("volume/scores"));
             ASSERT_EQ(saved.size(), 60u);
             EXPECT_EQ(saved.substr(0, 20), fiveRecords);
             EXPECT_EQ(readFile(run.file("scores")), "") << "written beside the mount";
             EXPECT_EQ(temporaryFiles(run.path), std::vector<std::string>{});
         },
         mountScoresOnItsOwn},
        // New scores files left by saves that were killed are removed; any
        // other file by such a name stays: the one another running copy of
        // the game is writing (it holds it locked), a link, someone else's,
        // a folder, and names the game never makes.
        {"files left behind by saves that were killed",
         [&] {
             for (const char* name : {".scores-Ab12Cd", ".scores-000000", ".scores-Locked",
                                      ".scores-Nobody", ".scores-abc", ".scores-abcdefg",
                                      ".scores-ab_cd!", "scores.tmp", "victim"})
                 writeFile(name, "half a save");
             runningSave = open(".scores-Locked", O_RDONLY | O_CLOEXEC);
             flock(runningSave, LOCK_EX);
             EXPECT_EQ(chown(".scores-Nobody", 65534, 65534), 0);
             symlink("victim", ".scores-Link12");
             mkdir(".scores-Dir123", 0755);
         },
         [&](ReplayRun& run) {
             close(runningSave);
             EXPECT_EQ(temporaryFiles(run.path),
                       (std::vector<std::string>{".scores-Dir123", ".scores-Link12",
                                                 ".scores-Locked", ".scores-Nobody",
                                                 ".scores-ab_cd!", ".scores-abc",
                                                 ".scores-abcdefg"}));
             EXPECT_EQ(readFile(run.file("victim")), "half a save");
             EXPECT_EQ(readFile(run.file("scores")).size(), 60u);
         },
         nullptr},
        {"a link planted as scores.tmp",
         [] {
             writeFile("victim", "keep me");
             symlink("victim", "scores.tmp");
         },
         [](ReplayRun& run) {
             EXPECT_EQ(readFile(run.file("victim")), "keep me");
             EXPECT_EQ(readFile(run.file("scores")).size(), 60u);
             EXPECT_FALSE(fs::is_symlink(run.file("scores")));
         },
         nullptr},
    };
    for (const Case& c : cases) {
        // Someone else's file, a mount: these need root to be set up.
        if (c.inChild != nullptr && geteuid() != 0) {
            std::printf("SKIPPED: %s: needs root to be set up\n", c.what);
            continue;
        }
        // A player other than root must reach the game and its files.
        const std::string runFolder =
            c.inChild == becomeOrdinaryUser ? runFolderAnyoneCanReach() : SPARKWIRE_RUN_DIR;
        ScopedWorkDir folder(true, false, runFolder);
        std::string previous = fs::current_path();
        fs::current_path(folder.path());
        c.prepare();
        fs::current_path(previous);
        ReplayOptions options;
        options.folder = folder.path();
        options.program = runFolder + "/sparkwire-replay";
        if (c.inChild != nullptr) options.inChild = c.inChild;
        ReplayRun run = runReplay(PLAY_AND_LEAVE, options);
        if (run.status == 77) {
            std::printf("SKIPPED: %s: a file cannot be mounted in a private mount namespace here\n",
                        c.what);
            continue;
        }
        EXPECT_EQ(run.status, 0) << c.what << ": " << run.errors;
        c.check(run);
    }
}

// Two copies of the game in one folder, one playing Classic and one Gambit,
// the second started before the first has saved: when both have left, the
// file holds the records of both.
TEST(Program, TwoCopiesInOneFolderKeepEachOthersRecords) {
    ScopedWorkDir folder(true, false);
    const std::string corpus = SPARKWIRE_SOURCE_DIR "/tests/corpus/";
    ReplayRun classic, gambit;
    auto play = [&folder, &corpus](const char* name, ReplayRun* run) {
        ReplayOptions options;
        options.folder = folder.path();
        options.scriptName = name;
        *run = runReplay(readFile(corpus + name + ".script"), options);
    };
    std::thread first(play, "classic-circuits", &classic);
    std::thread second(play, "gambit-circuits", &gambit);
    first.join();
    second.join();
    ASSERT_EQ(classic.status, 0) << classic.errors;
    ASSERT_EQ(gambit.status, 0) << gambit.errors;
    const std::vector<int> classicBest = classic.states.back().values("highScores");
    const std::vector<int> gambitBest = gambit.states.back().values("highScores");
    std::string saved = readFile(folder.path() + "/scores");
    ASSERT_EQ(saved.size(), 60u);
    for (int i = 0; i < 15; ++i) {
        int32_t value = 0;
        std::memcpy(&value, saved.data() + 4 * i, 4);
        EXPECT_EQ(value, std::max(classicBest.at(i), gambitBest.at(i))) << "record " << i;
    }
    EXPECT_GT(classicBest.at(0), 0);
    EXPECT_GT(gambitBest.at(5), 0);
}

// A limit on the size of the files the player may write, below the 60 bytes
// of the records: the save fails as any failed write does, leaving the old
// records as they were and no file of its own behind, and the game ends as
// asked, with status 0.
TEST(Program, AFileSizeLimitFailsTheSaveNotTheGame) {
    ScopedWorkDir folder(true, false);
    const std::string fiveRecords = recordBytes({9, 8, 7, 6, 5});
    writeFile(folder.path() + "/scores", fiveRecords);
    pid_t game = startGame(folder.path(), HEADLESS, 0, [] {
        signal(SIGXFSZ, SIG_DFL);
        rlimit limit = {30, 30};
        setrlimit(RLIMIT_FSIZE, &limit);
    });
    waitForSignalHandler(game, SIGTERM);
    kill(game, SIGTERM);
    int signal = 0;
    EXPECT_EQ(waitExit(game, &signal), 0) << "killed by " << signal;
    EXPECT_EQ(readFile(folder.path() + "/scores"), fiveRecords);
    EXPECT_EQ(temporaryFiles(folder.path()), std::vector<std::string>{});
}

// Whether the process is blocked writing to its standard error, as its
// current system call shows (false when the system does not show it).
bool blockedWritingToStandardError(pid_t process) {
    std::ifstream in("/proc/" + std::to_string(process) + "/syscall");
    std::string number, fd;
    return bool(in >> number >> fd) && number == std::to_string(SYS_write) && fd == "0x2";
}

// Standard error a pipe nobody reads any more, as when the terminal or the
// program that started the game has gone: the report of the missing font and
// sounds cannot be written, and the game plays on and ends as asked.
TEST(Program, AClosedStandardErrorNeverEndsTheGame) {
    if (access("/proc/self/syscall", R_OK) != 0) GTEST_SKIP() << "/proc does not show system calls";
    ScopedWorkDir folder(false, false);
    int ends[2];
    ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
    // Fill the pipe, so that the game's first write to it waits until the
    // reading end is closed, and then fails.
    fcntl(ends[1], F_SETFL, O_NONBLOCK);
    while (write(ends[1], "x", 1) == 1) {
    }
    fcntl(ends[1], F_SETFL, 0);
    const int writing = ends[1];
    pid_t game = startGame(folder.path(), HEADLESS, 0, [writing] { dup2(writing, 2); });
    close(ends[1]);
    for (int attempt = 0; attempt < 2000 && !blockedWritingToStandardError(game); ++attempt)
        usleep(10000);
    EXPECT_TRUE(blockedWritingToStandardError(game)) << "the game never wrote to standard error";
    close(ends[0]);
    // Past its start-up, the game leaves at the request and saves.
    waitForSignalHandler(game, SIGTERM);
    kill(game, SIGTERM);
    int signal = 0;
    EXPECT_EQ(waitExit(game, &signal), 0) << "killed by " << strsignal(signal);
    EXPECT_EQ(readFile(folder.path() + "/scores").size(), 60u);
}

}  // namespace
