#include "replay_support.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

size_t findValue(const std::string& text, const std::string& key) {
    std::string quoted = "\"" + key + "\":";
    size_t at = text.find(quoted);
    if (at == std::string::npos) throw std::runtime_error("no key " + key + " in " + text);
    return at + quoted.size();
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

}  // namespace

int StateLine::value(const std::string& key) const {
    return std::atoi(text_.c_str() + findValue(text_, key));
}

std::vector<int> StateLine::values(const std::string& key) const {
    size_t at = findValue(text_, key);
    std::vector<int> numbers;
    int depth = 0;
    for (size_t i = at; i < text_.size(); ++i) {
        char c = text_[i];
        if (c == '[') {
            ++depth;
        } else if (c == ']') {
            if (--depth == 0) break;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            char* end = nullptr;
            numbers.push_back(int(std::strtol(text_.c_str() + i, &end, 10)));
            i = size_t(end - text_.c_str()) - 1;
        }
    }
    return numbers;
}

std::string ReplayRun::file(const std::string& name) const { return path + "/" + name; }

void waitForSignalHandler(pid_t process, int number) {
    const std::string status = "/proc/" + std::to_string(process) + "/status";
    for (int attempt = 0; attempt < 1000; ++attempt) {
        std::ifstream in(status);
        std::string line;
        while (std::getline(in, line)) {
            if (line.compare(0, 7, "SigCgt:") != 0) continue;
            unsigned long long caught = std::stoull(line.substr(7), nullptr, 16);
            if (caught & (1ull << (number - 1))) return;
        }
        usleep(10000);
    }
}

ReplayRun runReplay(const std::string& script, const ReplayOptions& options) {
    ReplayRun run;
    if (options.folder.empty()) {
        run.folder = std::make_unique<ScopedWorkDir>(options.withRunData, false);
        run.path = run.folder->path();
    } else {
        run.path = options.folder;
    }
    const std::string outName = options.scriptName + ".stdout";
    const std::string errName = options.scriptName + ".stderr";
    writeFile(run.file(options.scriptName), script);
    if (!options.scoresBytes.empty()) writeFile(run.file("scores"), options.scoresBytes);

    pid_t child = fork();
    if (child == 0) {
        if (chdir(run.path.c_str()) != 0) _exit(127);
        int out = open(outName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open(errName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        dup2(err, 2);
        // A script that never ends the game must not hang the suite.
        alarm(120);
        setenv("SDL_VIDEODRIVER", options.videoDriver.c_str(), 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (options.inChild) options.inChild();
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(options.program.c_str()));
        for (const std::string& argument : options.arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        const std::string& scriptPath =
            options.scriptPath.empty() ? options.scriptName : options.scriptPath;
        argv.push_back(const_cast<char*>(scriptPath.c_str()));
        argv.push_back(nullptr);
        execv(options.program.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    for (const std::string& line : splitLines(readFile(run.file(outName))))
        run.states.emplace_back(line);
    run.errors = readFile(run.file(errName));
    return run;
}

SDL_Surface* loadShot(const ReplayRun& run, const std::string& name) {
    SDL_Surface* shot = SDL_LoadBMP(run.file(name).c_str());
    if (shot == nullptr) throw std::runtime_error("no shot " + name);
    return shot;
}
