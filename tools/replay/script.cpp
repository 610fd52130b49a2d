#include "script.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>

#include "key_names.h"

namespace {

bool parseTime(const std::string& word, Uint32* ms) {
    if (word.empty() || word.find_first_not_of("0123456789") != std::string::npos) return false;
    errno = 0;
    unsigned long long value = std::strtoull(word.c_str(), nullptr, 10);
    if (errno != 0 || value > 0xffffffffull) return false;
    *ms = Uint32(value);
    return true;
}

bool parseButton(const std::string& word, ScriptCommand* command) {
    if (word.size() > 3 && word.compare(0, 3, "JOY") == 0) {
        std::string number = word.substr(3);
        if (number.find_first_not_of("0123456789") != std::string::npos || number.size() > 3)
            return false;
        int button = std::atoi(number.c_str());
        if (button > 255) return false;
        command->joystick = true;
        command->code = button;
        return true;
    }
    SDLKey key;
    if (!keyFromName(word.c_str(), &key)) return false;
    command->code = int(key);
    return true;
}

// Parses one non-blank line; returns an empty string or the fault.
std::string parseLine(const std::string& line, ScriptCommand* command) {
    std::istringstream words(line);
    std::string time, verb, argument, extra;
    words >> time >> verb;
    if (!parseTime(time, &command->atMs)) return "bad time '" + time + "'";
    if (verb.empty()) return "missing command after the time";
    bool hasArgument = bool(words >> argument);
    if (words >> extra) return "unexpected '" + extra + "'";

    if (verb == "down" || verb == "up") {
        command->verb = verb == "down" ? Verb::Down : Verb::Up;
        if (!hasArgument) return "missing key after '" + verb + "'";
        if (!parseButton(argument, command)) return "unknown key '" + argument + "'";
    } else if (verb == "shot") {
        command->verb = Verb::Shot;
        if (!hasArgument) return "missing file after 'shot'";
        command->file = argument;
    } else if (verb == "state" || verb == "end") {
        command->verb = verb == "state" ? Verb::State : Verb::End;
        if (hasArgument) return "unexpected '" + argument + "'";
    } else {
        return "unknown command '" + verb + "'";
    }
    return "";
}

}  // namespace

bool parseScript(const std::string& text, std::vector<ScriptCommand>* commands,
                 ScriptError* error) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    Uint32 lastTime = 0;
    while (std::getline(lines, line)) {
        ++number;
        size_t comment = line.find('#');
        if (comment != std::string::npos) line.erase(comment);
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;

        ScriptCommand command;
        std::string fault = parseLine(line, &command);
        if (fault.empty() && command.atMs < lastTime) fault = "time goes backwards";
        if (!fault.empty()) {
            *error = ScriptError{number, fault};
            return false;
        }
        lastTime = command.atMs;
        commands->push_back(command);
    }
    return true;
}
