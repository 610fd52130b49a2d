// The replay tool itself and the program's start-up as it sees them: state
// lines, shots, exactness from run to run, and scripts it must refuse.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

#include "replay_support.h"
#include "script.h"

namespace {

const char* const STATE_KEYS[] = {
    "t", "gameMode", "menuMode", "level", "score", "bulbsToGo", "energy", "volume",
    "musicOn", "musicPlaying", "cursorColumn", "cursorRow", "circuitPending", "board",
    "lockedCells", "bulbLit", "rowPowered", "plugEnabled", "highScores", "frames",
};

TEST(ReplayTool, StateLinesCarryEveryKeyInOrder) {
    ReplayRun run = runReplay("5 state\n10 end\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(run.states.size(), 2u);
    const std::string& line = run.states[0].text();
    size_t last = 0;
    for (const char* key : STATE_KEYS) {
        size_t at = line.find(std::string("\"") + key + "\":");
        ASSERT_NE(at, std::string::npos) << key;
        EXPECT_GT(at, last) << key << " out of order";
        last = at;
    }
    EXPECT_EQ(run.states[0].value("t"), 5);
    EXPECT_EQ(run.states[1].value("t"), 10);
    EXPECT_EQ(run.states[0].values("board").size(), 54u);
    EXPECT_EQ(run.states[0].values("highScores").size(), 15u);
    EXPECT_EQ(run.states[0].value("volume"), 128);
    EXPECT_EQ(run.states[0].value("musicOn"), 1);
}

TEST(ReplayTool, TheSameScriptGivesTheSameOutputByteForByte) {
    const std::string script =
        "0 down DOWN\n130 up DOWN\n200 down RIGHT\n420 up RIGHT\n"
        "450 state\n500 shot s.bmp\n600 down RALT\n700 state\n800 end\n";
    ReplayRun first = runReplay(script);
    ReplayRun second = runReplay(script);
    ASSERT_EQ(first.status, 0) << first.errors;
    ASSERT_EQ(readFile(first.file("script.txt.stdout")), readFile(second.file("script.txt.stdout")));
    std::string shot = readFile(first.file("s.bmp"));
    EXPECT_GT(shot.size(), 320u * 240u);
    EXPECT_EQ(shot, readFile(second.file("s.bmp")));
}

TEST(ReplayTool, AShotIsThePictureAsLastFlipped) {
    ReplayRun run = runReplay("100 shot title.bmp\n110 end\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    SDL_Surface* shot = loadShot(run, "title.bmp");
    EXPECT_EQ(shot->w, 320);
    EXPECT_EQ(shot->h, 240);
    // The mode name is written in white into the dark slot.
    int white = 0;
    for (int y = 178; y < 191; ++y)
        for (int x = 166; x < 218; ++x) {
            SDL_Color c = pixelAt(shot, x, y);
            white += c.r > 240 && c.g > 240 && c.b > 240;
        }
    EXPECT_GT(white, 20);
    SDL_FreeSurface(shot);
}

TEST(ReplayTool, TheStepSetsHowFastTheClockRuns) {
    ReplayOptions options;
    options.arguments = {"--step-us", "5000"};
    ReplayRun run = runReplay("1000 state\n1000 end\n", options);
    ASSERT_EQ(run.status, 0) << run.errors;
    // Five virtual milliseconds per read: far fewer frames for the same time.
    ReplayRun normal = runReplay("1000 state\n1000 end\n");
    EXPECT_LT(run.states[0].value("frames") * 3, normal.states[0].value("frames"));
}

// A session played with a standard pad's controls by name, and the same
// session with the keys and console buttons in their places: start Classic,
// move right and down (the d-pad, the stick), music off, volume down, leave
// the game and the program.
std::string padOrKeysSession(bool pad) {
    struct Step {
        Uint32 t;
        const char* verb;
        const char* padControl;
        const char* key;
    };
    const Step steps[] = {
        {300, "down", "PAD_A", "SPACE"},           {400, "up", "PAD_A", "SPACE"},
        {900, "state", "", ""},                    {1000, "down", "PAD_RIGHT", "RIGHT"},
        {1130, "up", "PAD_RIGHT", "RIGHT"},        {1200, "down", "PAD_STICK_DOWN", "DOWN"},
        {1330, "up", "PAD_STICK_DOWN", "DOWN"},    {1400, "down", "PAD_LB", "JOY10"},
        {1530, "up", "PAD_LB", "JOY10"},           {1600, "down", "PAD_LT", "RALT"},
        {1620, "up", "PAD_LT", "RALT"},            {1700, "state", "", ""},
        {2000, "down", "PAD_Y", "ESCAPE"},         {2100, "up", "PAD_Y", "ESCAPE"},
        {3000, "down", "PAD_UP", "UP"},            {3100, "up", "PAD_UP", "UP"},
        {3300, "down", "PAD_A", "SPACE"},          {3400, "up", "PAD_A", "SPACE"},
    };
    std::string script;
    for (const Step& step : steps)
        script += std::to_string(step.t) + " " + step.verb + " " +
                  (pad ? step.padControl : step.key) + "\n";
    return script;
}

TEST(ReplayTool, AStandardPadsControlsByNamePlayAsTheirKeysDo) {
    ReplayRun pad = runReplay(padOrKeysSession(true));
    ReplayRun keys = runReplay(padOrKeysSession(false));
    ASSERT_EQ(pad.status, 0) << pad.errors;
    ASSERT_EQ(keys.status, 0) << keys.errors;
    ASSERT_EQ(pad.states.size(), 3u);
    EXPECT_EQ(pad.states[1].value("cursorColumn"), 1);
    EXPECT_EQ(pad.states[1].value("cursorRow"), 1);
    EXPECT_EQ(pad.states[1].value("musicOn"), 0);
    EXPECT_LT(pad.states[1].value("volume"), 128);
    EXPECT_EQ(readFile(pad.file("script.txt.stdout")), readFile(keys.file("script.txt.stdout")));
}

// The cursor's gate opens every 96 ms whether or not a button is down. A
// quick tap of the pad's d-pad, 60 ms, started at every millisecond of that
// period, moves the cursor exactly once: the press counts until the gate has
// looked at it. The same tap of a key, read as a level as on the console,
// is missed when it falls between two openings.
TEST(ReplayTool, AQuickPadTapAtAnyPhaseOfTheGateMovesTheCursorOnce) {
    constexpr Uint32 TAP_MS = 60;
    constexpr int GATE_MS = 96;
    int padMoves = 0;
    int keyMoves = 0;
    for (int phase = 0; phase < GATE_MS; ++phase) {
        const Uint32 padAt = 1000 + Uint32(phase);
        const Uint32 keyAt = padAt + 1000;
        const std::string script =
            "300 down SPACE\n400 up SPACE\n" +  // a Classic game
            std::to_string(padAt) + " down PAD_RIGHT\n" + std::to_string(padAt + TAP_MS) +
            " up PAD_RIGHT\n" + std::to_string(padAt + 400) + " state\n" +
            std::to_string(keyAt) + " down RIGHT\n" + std::to_string(keyAt + TAP_MS) +
            " up RIGHT\n" + std::to_string(keyAt + 400) + " end\n";
        ReplayRun run = runReplay(script);
        ASSERT_EQ(run.status, 0) << run.errors;
        ASSERT_EQ(run.states.size(), 2u);
        const int padColumn = run.states[0].value("cursorColumn");
        const int keyColumn = run.states[1].value("cursorColumn");
        EXPECT_EQ(padColumn, 1) << "the pad's tap at phase " << phase;
        EXPECT_TRUE(keyColumn == padColumn || keyColumn == padColumn + 1)
            << "the key's tap at phase " << phase << " moved the cursor more than once";
        padMoves += padColumn == 1;
        keyMoves += keyColumn == padColumn + 1;
    }
    std::printf("a %u ms tap moved the cursor once at %d of %d phases with the pad, %d with a key\n",
                unsigned(TAP_MS), padMoves, GATE_MS, keyMoves);
    EXPECT_LT(keyMoves, GATE_MS) << "keys are read as levels";
}

TEST(StartUp, RecordsAreReadBeforeAnythingElse) {
    std::string scores(60, '\0');
    scores[0] = char(0xD2);
    scores[1] = 0x04;
    scores[40] = 7;
    ReplayOptions options;
    options.scoresBytes = scores;
    ReplayRun run = runReplay("0 state\n1 end\n", options);
    ASSERT_EQ(run.status, 0) << run.errors;
    std::vector<int> records = run.states.at(0).values("highScores");
    EXPECT_EQ(records.at(0), 1234);
    EXPECT_EQ(records.at(10), 7);
}

TEST(StartUp, MissingFontAndSoundsAreHarmless) {
    ReplayOptions options;
    options.withRunData = false;
    ReplayRun run = runReplay("0 down UP\n130 up UP\n200 down SPACE\n", options);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(readFile(run.file("scores")).size(), 60u);
}

TEST(StartUp, NoDisplayIsAFailureNotASuccess) {
    ReplayOptions options;
    options.videoDriver = "no-such-video-driver";
    ReplayRun run = runReplay("0 state\n5000 end\n", options);
    EXPECT_EQ(run.status, 1);
    // The records were read first; nothing was saved on the way out.
    EXPECT_FALSE(std::ifstream(run.file("scores")).good());
}

struct BadScript {
    std::string script;
    int line;
    const char* fault;
};

// A NUL byte inside a word makes it no key's name and no file's, and is
// shown escaped, so that the complaint stays one line of text.
const std::string NUL_IN_KEY("0 down LEFT\0garbage\n", 20);
const std::string NUL_IN_FILE("0 shot a\0b.bmp\n", 15);

const BadScript BAD_SCRIPTS[] = {
    {"0 state\n10 jump UP\n", 2, "unknown command 'jump'"},
    {"# keys\n\n5 down KEY_THAT_IS_NOT\n", 3, "unknown key 'KEY_THAT_IS_NOT'"},
    {"5 down JOY256\n", 1, "unknown key 'JOY256'"},
    {"5 down PAD_Z\n", 1, "unknown key 'PAD_Z'"},
    {"5 up PAD_a\n", 1, "unknown key 'PAD_a'"},
    {"10 state\n5 state\n", 2, "time goes backwards"},
    {"10 down\n", 1, "missing key after 'down'"},
    {"10 shot\n", 1, "missing file after 'shot'"},
    {"ten state\n", 1, "bad time 'ten'"},
    {"10 end now\n", 1, "unexpected 'now'"},
    {NUL_IN_KEY, 1, "unknown key 'LEFT\\x00garbage'"},
    {NUL_IN_FILE, 1, "bad file name 'a\\x00b.bmp'"},
};

TEST(ReplayTool, RefusesAMalformedScriptNamingFileLineAndFault) {
    for (const BadScript& bad : BAD_SCRIPTS) {
        ReplayRun run = runReplay(bad.script);
        EXPECT_EQ(run.status, 2) << bad.script;
        std::string expected =
            "script.txt:" + std::to_string(bad.line) + ": " + bad.fault + "\n";
        EXPECT_EQ(run.errors, expected) << bad.script;
        EXPECT_TRUE(run.states.empty()) << "the game must not start";
    }
}

TEST(ReplayTool, RefusesAScriptItCannotRead) {
    for (const char* path : {"no-such-script.txt", "."}) {
        ReplayOptions options;
        options.scriptPath = path;
        ReplayRun run = runReplay("0 end\n", options);
        EXPECT_EQ(run.status, 2) << path;
        EXPECT_EQ(run.errors, std::string(path) + ":0: cannot read the script\n");
        EXPECT_TRUE(run.states.empty());
    }
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool ADDRESS_SPACE_CAN_BE_LIMITED = false;  // the sanitizer maps terabytes of shadow
#else
constexpr bool ADDRESS_SPACE_CAN_BE_LIMITED = true;
#endif

// A script of exactly `bytes` bytes whose longest line (a comment) has
// `longest` bytes before its newline, ending the game at once.
std::string scriptOfSize(size_t bytes, size_t longest) {
    const std::string ending = "0 end\n";
    std::string script = "#" + std::string(longest - 1, 'x') + "\n";
    while (script.size() + ending.size() < bytes) {
        const size_t room = bytes - script.size() - ending.size();
        const size_t line = std::min(room, size_t(80));
        script += room <= 1 ? std::string(room, '\n') : "#" + std::string(line - 2, 'x') + "\n";
    }
    return script + ending;
}

// A device or an endless pipe named as the script is refused once it has
// given more than any script holds, with no more memory than a game needs:
// the tool runs with 600 MB of address space, which reading it all would
// need many times over.
TEST(ReplayTool, RefusesAnEndlessScriptWithoutReadingItAll) {
    struct Case {
        const char* what;
        std::string path;
        std::function<void()> prepare;  // in the tool's process, before it starts
        std::string errors;
    };
    const std::string tooLong =
        "script longer than " + std::to_string(MOST_SCRIPT_BYTES) + " bytes\n";
    const Case cases[] = {
        {"a device of endless zeros", "/dev/zero", nullptr,
         "/dev/zero:1: line longer than " + std::to_string(MOST_LINE_BYTES) + " bytes\n"},
        {"an endless pipe of good lines", "endless",
         [] {
             mkfifo("endless", 0600);
             if (fork() == 0) {
                 // Writes until the tool stops reading.
                 signal(SIGPIPE, SIG_IGN);
                 const int fd = open("endless", O_WRONLY);
                 const char line[] = "0 state\n";
                 while (write(fd, line, sizeof line - 1) > 0) {
                 }
                 _exit(0);
             }
         },
         "endless:0: " + tooLong},
        {"a file one byte too long", "big.txt",
         [] { writeFile("big.txt", scriptOfSize(MOST_SCRIPT_BYTES + 1, 80)); },
         "big.txt:0: " + tooLong},
        {"a line one byte too long", "long.txt",
         [] {
             writeFile("long.txt",
                       "0 state\n" + scriptOfSize(1000 + MOST_LINE_BYTES, MOST_LINE_BYTES + 1));
         },
         "long.txt:2: line longer than " + std::to_string(MOST_LINE_BYTES) + " bytes\n"},
    };
    for (const Case& c : cases) {
        ReplayOptions options;
        options.scriptPath = c.path;
        options.inChild = [&c] {
            if (c.prepare) c.prepare();
            if (!ADDRESS_SPACE_CAN_BE_LIMITED) return;
            rlimit limit = {600u << 20, 600u << 20};
            setrlimit(RLIMIT_AS, &limit);
        };
        ReplayRun run = runReplay("0 end\n", options);
        EXPECT_EQ(run.status, 2) << c.what;
        EXPECT_EQ(run.errors, c.errors) << c.what;
        EXPECT_TRUE(run.states.empty()) << c.what << ": the game must not start";
    }
    // At both limits at once, a script is still a script.
    ReplayRun run = runReplay(scriptOfSize(MOST_SCRIPT_BYTES, MOST_LINE_BYTES));
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.states.size(), 1u);
}

// A shot that cannot be written is reported with its file and the reason,
// the run goes on, and the tool ends with a failure status however the game
// ends.
TEST(ReplayTool, SaysSoWhenAShotCannotBeWritten) {
    struct Case {
        const char* file;
        const char* reason;
    };
    for (Case c : {Case{"no/such/folder/a.bmp", "No such file or directory"},
                   Case{"a-folder", "Is a directory"},
                   Case{"/dev/full", "No space left on device"}}) {
        for (const char* ending :
             {"300 end\n", "300 down UP\n400 up UP\n500 down SPACE\n600 up SPACE\n"}) {
            ReplayOptions options;
            options.inChild = [] { mkdir("a-folder", 0755); };
            ReplayRun run = runReplay(std::string("100 shot ") + c.file + "\n200 state\n" + ending,
                                      options);
            EXPECT_EQ(run.status, 1) << c.file << " " << ending;
            EXPECT_EQ(run.errors, std::string("sparkwire-replay: cannot write the shot '") +
                                      c.file + "': " + c.reason + "\n")
                << c.file;
            EXPECT_EQ(run.states.size(), 2u) << "the run goes on after the failed shot";
        }
    }
}

// Ctrl+C and timeout end the tool at once, by the signal they sent, however
// long the script still had to run.
TEST(ReplayTool, EndsAtOnceOnInterruptAndTerminate) {
    for (int number : {SIGINT, SIGTERM}) {
        ReplayOptions options;
        options.inChild = [number] {
            // The tool is asked to stop while it plays its hour-long script.
            pid_t tool = getpid();
            if (fork() == 0) {
                waitForSignalHandler(tool, number);
                kill(tool, number);
                _exit(0);
            }
        };
        ReplayRun run = runReplay("3600000 end\n", options);
        EXPECT_EQ(run.signal, number);
        EXPECT_TRUE(run.states.empty());
    }
}

}  // namespace
