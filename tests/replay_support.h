#pragma once
// Runs the whole game through the replay tool in a fresh working folder and
// reads back what it printed and wrote.

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "test_support.h"

// One JSON state line of the replay tool.
class StateLine {
public:
    explicit StateLine(std::string text) : text_(std::move(text)) {}
    // A number, or every number of an array flattened in order.
    int value(const std::string& key) const;
    std::vector<int> values(const std::string& key) const;
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

struct ReplayRun {
    int status = -1;                 // exit status, or -1 if killed
    int signal = 0;                  // the signal that killed it, if one did
    std::vector<StateLine> states;   // standard output, line by line
    std::string errors;              // standard error
    std::string path;                // where it ran
    std::unique_ptr<ScopedWorkDir> folder;  // the fresh folder, removed with the run

    std::string file(const std::string& name) const;  // path inside the folder
};

struct ReplayOptions {
    bool withRunData = true;          // font and sounds beside the game
    std::string scoresBytes;          // a scores file to start with, if not empty
    std::vector<std::string> arguments;  // before the script path
    std::string scriptPath;           // where the tool is told to look (default: the script)
    std::string videoDriver = "dummy";
    std::string folder;               // run here rather than in a fresh folder
    std::string scriptName = "script.txt";  // the script's file; its output goes beside it
    std::function<void()> inChild;    // runs in the tool's process before it starts
    std::string program = SPARKWIRE_REPLAY;  // the replay tool to run
};

// Waits (for at most ten seconds) until the process has its own handler for
// the signal in place, so that a signal sent then is not taken by the
// default action of a program still starting.
void waitForSignalHandler(pid_t process, int number);

ReplayRun runReplay(const std::string& script, const ReplayOptions& options = {});

// Loads a BMP written by a shot; fails the test if it cannot.
SDL_Surface* loadShot(const ReplayRun& run, const std::string& name);
