// A game started from a folder without its font or sounds, or with something
// else under their names, plays on without them, never waits on what it
// finds there, and says once, on standard error, which files it could not
// use where.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <string>

#include "app/asset_report.h"
#include "replay_support.h"
#include "sound/game_sounds.h"

namespace {

constexpr AssetState READY = AssetState::Ready;
constexpr AssetState MISSING = AssetState::Missing;
constexpr AssetState UNUSABLE = AssetState::Unusable;

struct ReportCase {
    AssetState font, win, bgm;
    const char* expected;  // FOLDER stands for the folder
};

const ReportCase REPORT_CASES[] = {
    {READY, READY, READY, ""},
    {MISSING, READY, READY, "sparkwire: not found in FOLDER: font.ttf (playing on with no text)\n"},
    {READY, MISSING, MISSING,
     "sparkwire: not found in FOLDER: sounds/win.wav, sounds/bgm.wav (playing on with no sound)\n"},
    {MISSING, MISSING, MISSING,
     "sparkwire: not found in FOLDER: font.ttf, sounds/win.wav, sounds/bgm.wav "
     "(playing on with no text and no sound)\n"},
    {UNUSABLE, READY, READY,
     "sparkwire: cannot use in FOLDER: font.ttf (not a TrueType font; playing on with no text)\n"},
    {READY, READY, UNUSABLE,
     "sparkwire: cannot use in FOLDER: sounds/bgm.wav (not a PCM WAV sound of at most 10 MB; "
     "playing on with no sound)\n"},
    {UNUSABLE, MISSING, UNUSABLE,
     "sparkwire: not found in FOLDER: sounds/win.wav (playing on with no sound)\n"
     "sparkwire: cannot use in FOLDER: font.ttf, sounds/bgm.wav (not a TrueType font or a PCM "
     "WAV sound of at most 10 MB; playing on with no text and no sound)\n"},
};

std::string inFolder(std::string text, const std::string& folder) {
    for (size_t at = 0, found; (found = text.find("FOLDER", at)) != std::string::npos;) {
        text.replace(found, 6, folder);
        at = found + folder.size();
    }
    return text;
}

TEST(AssetReport, NamesEachFileNotFoundOrUnusableAndWhatIsLost) {
    for (const ReportCase& c : REPORT_CASES) {
        std::string report = assetReport(
            "/games/spark",
            {{"font.ttf", c.font}, {"sounds/win.wav", c.win}, {"sounds/bgm.wav", c.bgm}});
        EXPECT_EQ(report, inFolder(c.expected, "/games/spark"));
    }
}

TEST(AssetReport, TheGameSaysOnceWhatItDidNotFindAndPlaysOn) {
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

// Also where no sound device opens: the game plays silent, and its sound
// files are not to blame for that.
TEST(AssetReport, NothingIsSaidWhenEverythingIsThere) {
    for (const char* audioDriver : {"dummy", "no-such-sound-device"}) {
        ReplayOptions options;
        options.inChild = [audioDriver] { setenv("SDL_AUDIODRIVER", audioDriver, 1); };
        ReplayRun run = runReplay("0 state\n1 end\n", options);
        EXPECT_EQ(run.status, 0) << audioDriver;
        EXPECT_EQ(run.errors, "") << audioDriver << ": " << run.errors;
    }
}

// Makes a sparse file of the given size that starts with the given bytes.
void sparseFile(const char* path, const std::string& start, off_t size) {
    writeFile(path, start);
    if (truncate(path, size) != 0) _exit(5);
}

// The RIFF header and format of a WAV file of `size` bytes whose header says
// so: 16-bit stereo at 22050 Hz, all of it sound data.
std::string wavHeaderFor(uint32_t size) {
    std::string bytes = readFile(std::string(SPARKWIRE_RUN_DIR) + "/sounds/rotate.wav").substr(0, 44);
    auto put32 = [&bytes](size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = char((value >> (8 * i)) & 0xff);
    };
    put32(4, size - 8);
    put32(40, size - 44);
    return bytes;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool ADDRESS_SPACE_CAN_BE_LIMITED = false;  // the sanitizer maps terabytes of shadow
#else
constexpr bool ADDRESS_SPACE_CAN_BE_LIMITED = true;
#endif

// What a player may find under the font's and the sounds' names, met by the
// whole program: anything that is not a regular file is missing and never
// opened (a pipe would hold start-up for ever), and a file that is no font or
// no sound of this game is named as such. An 800 MB sound file is refused
// before it is read, so the game starts as quickly and as small as ever: it
// runs with 600 MB of address space, where reading the file would fail.
TEST(AssetReport, WhateverIsInTheFolderTheGameStartsAndSaysWhatItCannotUse) {
    const off_t bigSound = off_t(800) << 20;
    struct Case {
        const char* what;
        std::function<void()> prepare;  // in the folder, in the tool's process
        const char* expected;           // standard error, FOLDER for the folder
    };
    const std::string sounds = std::string(SPARKWIRE_RUN_DIR) + "/sounds";
    const Case cases[] = {
        {"a pipe named font.ttf",
         [] { mkfifo("font.ttf", 0644); },
         "sparkwire: not found in FOLDER: font.ttf (playing on with no text)\n"},
        {"a folder named font.ttf",
         [] { mkdir("font.ttf", 0755); },
         "sparkwire: not found in FOLDER: font.ttf (playing on with no text)\n"},
        {"a link to a pipe named font.ttf",
         [] {
             mkfifo("pipe", 0644);
             symlink("pipe", "font.ttf");
         },
         "sparkwire: not found in FOLDER: font.ttf (playing on with no text)\n"},
        {"a link to nothing named font.ttf",
         [] { symlink("nowhere", "font.ttf"); },
         "sparkwire: not found in FOLDER: font.ttf (playing on with no text)\n"},
        {"a note named font.ttf",
         [] { writeFile("font.ttf", "this is not a font\n"); },
         "sparkwire: cannot use in FOLDER: font.ttf (not a TrueType font; playing on with no "
         "text)\n"},
        {"an 800 MB music file whose header says so",
         [bigSound] { sparseFile("sounds/bgm.wav", wavHeaderFor(uint32_t(bigSound)), bigSound); },
         "sparkwire: cannot use in FOLDER: sounds/bgm.wav (not a PCM WAV sound of at most 10 "
         "MB; playing on with no sound)\n"},
        {"an 800 MB file of nothing named like the music",
         [bigSound] { sparseFile("sounds/bgm.wav", "", bigSound); },
         "sparkwire: cannot use in FOLDER: sounds/bgm.wav (not a PCM WAV sound of at most 10 "
         "MB; playing on with no sound)\n"},
        {"a pipe named like a cue",
         [] { mkfifo("sounds/win.wav", 0644); },
         "sparkwire: not found in FOLDER: sounds/win.wav (playing on with no sound)\n"},
    };
    for (const Case& c : cases) {
        ReplayOptions options;
        options.withRunData = false;
        options.inChild = [&c, &sounds] {
            alarm(30);  // a start-up held for ever ends the run
            if (ADDRESS_SPACE_CAN_BE_LIMITED) {
                rlimit limit = {600u << 20, 600u << 20};
                setrlimit(RLIMIT_AS, &limit);
            }
            mkdir("sounds", 0755);
            c.prepare();
            // The game's own files wherever the case put nothing (a link is
            // never made over something already there).
            symlink(SPARKWIRE_RUN_DIR "/font.ttf", "font.ttf");
            for (const GameSound& sound : GAME_SOUNDS) {
                std::string target = soundPath(sound);
                symlink((sounds + "/" + sound.name + ".wav").c_str(), target.c_str());
            }
        };
        ReplayRun run = runReplay("0 down UP\n130 up UP\n200 down SPACE\n", options);
        EXPECT_EQ(run.status, 0) << c.what << ": killed by " << run.signal << "; " << run.errors;
        EXPECT_EQ(run.errors, inFolder(c.expected, run.path)) << c.what;
        EXPECT_EQ(readFile(run.file("scores")).size(), 60u) << c.what;
    }
}

}  // namespace
