// sparkwire-replay: the whole game on the virtual clock, headless, driven by a
// script of timed key presses, screenshots and state reports. Same script,
// same binary, same output.

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/lifecycle.h"
#include "platform/virtual_platform.h"
#include "script.h"
#include "app/state_line.h"

namespace {

// A shot that could not be written; the run goes on but ends with this status.
constexpr int SHOT_FAILED_STATUS = 1;

std::vector<ScriptCommand> commands;
size_t nextCommand = 0;
bool shotFailed = false;

// The picture is made in memory first, so that a file that cannot be
// created, or a device that fills up, is noticed and reported.
bool writeShot(SDL_Surface* frame, const std::string& path, std::string* reason) {
    std::vector<unsigned char> bmp(size_t(frame->w) * size_t(frame->h) * 4 + 1024);
    SDL_RWops* memory = SDL_RWFromMem(bmp.data(), int(bmp.size()));
    if (memory == nullptr || SDL_SaveBMP_RW(frame, memory, 0) != 0) {
        *reason = SDL_GetError();
        if (memory != nullptr) SDL_RWclose(memory);
        return false;
    }
    const size_t size = size_t(SDL_RWtell(memory));
    SDL_RWclose(memory);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        *reason = std::strerror(errno);
        return false;
    }
    bool written = std::fwrite(bmp.data(), 1, size, file) == size && std::fflush(file) == 0;
    if (!written) *reason = std::strerror(errno);
    if (std::fclose(file) != 0 && written) {
        *reason = std::strerror(errno);
        written = false;
    }
    return written;
}

void takeShot(const std::string& path) {
    SDL_Surface* frame = virtualLastFrame();
    if (frame == nullptr) return;
    std::string reason;
    if (writeShot(frame, path, &reason)) return;
    std::fprintf(stderr, "sparkwire-replay: cannot write the shot '%s': %s\n", path.c_str(),
                 reason.c_str());
    shotFailed = true;
}

// Ctrl+C and timeout end a replay at once, as they would any tool. Caught
// here before SDL starts, they are never turned into a quit event, which
// the game would ignore.
void endOnSignal(int number) {
    std::signal(number, SIG_DFL);
    std::raise(number);
}

void printState(Uint32 nowMs) {
    std::string line = stateLine(nowMs);
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

bool shotsRemain() {
    for (size_t i = nextCommand; i < commands.size(); ++i)
        if (commands[i].verb == Verb::Shot) return true;
    return false;
}

// Runs the script's shots, reports and end once the clock reaches them.
// Flipped pictures are kept only while a shot may still need one.
void runDueCommands(Uint32 nowMs) {
    while (nextCommand < commands.size() && commands[nextCommand].atMs <= nowMs) {
        const ScriptCommand& command = commands[nextCommand++];
        switch (command.verb) {
            case Verb::Shot:
                takeShot(command.file);
                keepFlippedFrames(shotsRemain());
                break;
            case Verb::State: printState(nowMs); break;
            case Verb::End:
                printState(nowMs);
                _exit(shotFailed ? SHOT_FAILED_STATUS : 0);
            case Verb::Down:
            case Verb::Up: break;  // already queued as events
        }
    }
}

void queueEvents() {
    for (const ScriptCommand& command : commands) {
        if (command.verb != Verb::Down && command.verb != Verb::Up) continue;
        bool down = command.verb == Verb::Down;
        switch (command.source) {
            case Source::Key: scheduleKey(command.atMs, SDLKey(command.code), down); break;
            case Source::Console: scheduleJoyButton(command.atMs, command.code, down); break;
            case Source::Pad:
                // A standard pad in SDL2's layout, read as a real one is.
                schedulePadControl(command.atMs, VIRTUAL_STANDARD_PAD, PadControl(command.code),
                                   down);
                break;
        }
    }
}

int usage() {
    std::fputs("usage: sparkwire-replay [--step-us N] SCRIPT\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    uint32_t stepMicroseconds = 1000;
    int arg = 1;
    if (arg < argc && std::string(argv[arg]) == "--step-us") {
        if (arg + 1 >= argc) return usage();
        char* end = nullptr;
        unsigned long step = std::strtoul(argv[arg + 1], &end, 10);
        if (*argv[arg + 1] == '\0' || *end != '\0' || step == 0 || step > 1000000) return usage();
        stepMicroseconds = uint32_t(step);
        arg += 2;
    }
    if (arg + 1 != argc) return usage();
    const char* path = argv[arg];

    std::string text;
    ScriptError error;
    if (!readScriptFile(path, &text, &error) || !parseScript(text, &commands, &error)) {
        std::fprintf(stderr, "%s:%d: %s\n", path, error.line, error.fault.c_str());
        return 2;
    }

    for (int number : {SIGINT, SIGTERM, SIGHUP}) std::signal(number, endOnSignal);
    useVirtualPlatform(stepMicroseconds);
    keepFlippedFrames(shotsRemain());
    queueEvents();
    setClockWatcher(runDueCommands);
    int status = runGame();
    printState(virtualNow());
    return status == 0 && shotFailed ? SHOT_FAILED_STATUS : status;
}
