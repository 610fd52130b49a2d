#include "script.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "key_names.h"
#include "platform/pad_layouts.h"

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
        command->source = Source::Console;
        command->code = button;
        return true;
    }
    if (word.compare(0, 4, "PAD_") == 0) {
        PadControl control = padControlNamed(word.c_str());
        if (control == PAD_NONE || word.find('\0') != std::string::npos) return false;
        command->source = Source::Pad;
        command->code = control;
        return true;
    }
    SDLKey key;
    if (!keyFromName(word, &key)) return false;
    command->code = int(key);
    return true;
}

// A word from the script as it can be shown on one line of a terminal:
// control bytes (a NUL among them) appear as \xNN.
std::string printable(const std::string& word) {
    std::string shown;
    for (unsigned char c : word) {
        if (c < 0x20 || c == 0x7f) {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            shown += escaped;
        } else {
            shown += char(c);
        }
    }
    return shown;
}

// Parses one non-blank line; returns an empty string or the fault.
std::string parseLine(const std::string& line, ScriptCommand* command) {
    std::istringstream words(line);
    std::string time, verb, argument, extra;
    words >> time >> verb;
    if (!parseTime(time, &command->atMs)) return "bad time '" + printable(time) + "'";
    if (verb.empty()) return "missing command after the time";
    bool hasArgument = bool(words >> argument);
    if (words >> extra) return "unexpected '" + printable(extra) + "'";

    if (verb == "down" || verb == "up") {
        command->verb = verb == "down" ? Verb::Down : Verb::Up;
        if (!hasArgument) return "missing key after '" + verb + "'";
        if (!parseButton(argument, command)) return "unknown key '" + printable(argument) + "'";
    } else if (verb == "shot") {
        command->verb = Verb::Shot;
        if (!hasArgument) return "missing file after 'shot'";
        if (argument.find('\0') != std::string::npos)
            return "bad file name '" + printable(argument) + "'";
        command->file = argument;
    } else if (verb == "state" || verb == "end") {
        command->verb = verb == "state" ? Verb::State : Verb::End;
        if (hasArgument) return "unexpected '" + printable(argument) + "'";
    } else {
        return "unknown command '" + printable(verb) + "'";
    }
    return "";
}

}  // namespace

bool readScriptFile(const char* path, std::string* text, ScriptError* error) {
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        *error = ScriptError{0, "cannot read the script"};
        return false;
    }
    bool good = true;
    int line = 1;
    size_t lineBytes = 0;
    char buffer[4096];
    size_t got;
    while (good && (got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        for (size_t i = 0; i < got && good; ++i) {
            if (buffer[i] == '\n') {
                ++line;
                lineBytes = 0;
            } else if (++lineBytes > MOST_LINE_BYTES) {
                *error = ScriptError{line, "line longer than " + std::to_string(MOST_LINE_BYTES) +
                                               " bytes"};
                good = false;
            }
        }
        if (good && text->size() + got > MOST_SCRIPT_BYTES) {
            *error = ScriptError{0, "script longer than " + std::to_string(MOST_SCRIPT_BYTES) +
                                        " bytes"};
            good = false;
        }
        if (good) text->append(buffer, got);
    }
    if (good && std::ferror(file) != 0) {
        *error = ScriptError{0, "cannot read the script"};
        good = false;
    }
    std::fclose(file);
    return good;
}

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
