/*
 * Turns the text of a table of controls into the lists a player reads. readControlTable parses the
 * text into rows, controlLines merges rows that share a description, and one formatter per
 * document writes the merged lines as Markdown, plain text, roff or HTML. touchButtonsJson works
 * from the rows instead, because it needs each row's button number, which the merged lines drop.
 * Nothing is kept between calls: results go back by value or through the caller's pointers.
 */
#include "control_table.h"

#include <cctype>
#include <sstream>

#include "core/buttons.h"

namespace {

// The carriage return is in the set so that a table with CRLF line ends reads like one with LF.
std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    const size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// Empty parts are kept, so later cells stay in their columns. An empty text gives no parts at all.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream stream(text);
    while (std::getline(stream, part, separator)) parts.push_back(trimmed(part));
    // getline yields nothing after a final separator, so that last part is added here: "a,b,"
    // gives "a", "b" and "".
    if (!text.empty() && text.back() == separator) parts.push_back("");
    return parts;
}

// Appends the entries of one cell: "A=x, B=y" gives two. A "-" or an empty cell gives none and is
// no fault. On false, entries before the bad item stay in the list.
bool readEntries(const std::string& cell, std::vector<ControlEntry>* entries, std::string* fault) {
    if (cell == "-") return true;
    for (const std::string& item : split(cell, ',')) {
        // The first '=' divides the item, so a shown name may contain one: "A=x=y" gives the code
        // "A" and the name "x=y".
        const size_t equals = item.find('=');
        if (equals == std::string::npos) {
            *fault = "'" + item + "' is not CODE=SHOWN";
            return false;
        }
        ControlEntry entry{trimmed(item.substr(0, equals)), trimmed(item.substr(equals + 1))};
        if (entry.code.empty() || entry.shown.empty()) {
            *fault = "'" + item + "' lacks a code or a name";
            return false;
        }
        entries->push_back(entry);
    }
    return true;
}

// Compares shown names, not codes, so two keys shown under one name are listed once, at the place
// of the first.
void addOnce(std::vector<std::string>* names, const std::vector<ControlEntry>& entries) {
    for (const ControlEntry& entry : entries) {
        bool seen = false;
        for (const std::string& name : *names) seen = seen || name == entry.shown;
        if (!seen) names->push_back(entry.shown);
    }
}

std::string joined(const std::vector<std::string>& names, const std::string& between) {
    std::string text;
    // An empty text marks the first name, which works because readEntries refuses empty names.
    for (const std::string& name : names) text += (text.empty() ? "" : between) + name;
    return text;
}

std::string lowerFirst(std::string text) {
    // tolower is undefined for negative values other than EOF, which a plain char may hold for
    // bytes above 0x7f.
    if (!text.empty()) text[0] = char(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}

// Words filled into lines of at most width characters, each after indent.
std::string wrapped(const std::string& text, const std::string& indent, size_t width) {
    std::string out, line;
    std::istringstream words(text);
    std::string word;
    while (words >> word) {
        // The 1 is the space before the word. With an indent of 8 and a width of 78, a line of 60
        // still takes a word of 9 (8 + 60 + 1 + 9 = 78) but not one of 10. An empty line accepts a
        // word of whatever length, so an overlong word stands uncut on its own line.
        if (!line.empty() && indent.size() + line.size() + 1 + word.size() > width) {
            out += indent + line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    if (!line.empty()) out += indent + line + "\n";
    return out;
}

// What the keys and the pad's controls of a line are called together.
std::string keysAndPad(const ControlLine& line) {
    const std::string keys = joined(line.keyboard, ", ");
    const std::string pad = joined(line.gamepad, ", ");
    // The callers skip lines with neither keys nor pad controls, so pad has a name here.
    if (keys.empty()) return "gamepad " + pad;
    if (pad.empty()) return keys;
    return keys + " / gamepad " + pad;
}

// roff may set a plain '-' as a hyphen and reads a backslash as the start of an escape, so both
// are written as escapes.
std::string roffEscaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '-') out += "\\-";
        else if (c == '\\') out += "\\e";
        else out += c;
    }
    return out;
}

// Each name has its own bold span, which leaves the commas between them in roman type.
std::string roffBold(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& name : names)
        out += (out.empty() ? "" : ", ") + std::string("\\fB") + roffEscaped(name) + "\\fR";
    return out;
}

// Goes character by character, so the '&' of an entity just written is not escaped a second time.
std::string htmlEscaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '"') out += "&quot;";
        else out += c;
    }
    return out;
}

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

}  // namespace

// Expects rows to be empty at the start, since '^' and the final check look at what it holds. On
// false, the rows before the faulty line remain in it.
bool readControlTable(const std::string& text, std::vector<ControlRow>* rows, std::string* fault) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Blank and comment lines count too, so the number in a fault matches the file.
        ++number;
        const std::string content = trimmed(line);
        if (content.empty() || content[0] == '#') continue;
        const std::vector<std::string> cells = split(content, '|');
        std::string problem;
        ControlRow row;
        row.line = number;
        row.index = -1;
        if (cells.size() != 6) {
            problem = "a row has 6 cells, not " + std::to_string(cells.size());
        } else {
            row.button = cells[0];
            row.does = cells[1];
            // The index stays -1 when no name matches, which the next check reports.
            for (int b = 0; b < BUTTON_COUNT; ++b)
                if (row.button == BUTTON_NAMES[b]) row.index = b;
            if (row.index < 0) problem = "'" + row.button + "' is no button";
            if (row.does.empty()) problem = "nothing says what it does";
            // The row above already has its own '^' replaced, so a run of '^' rows carries the
            // text of the row that began it.
            if (row.does == "^") {
                if (rows->empty()) {
                    problem = "'^' on the first row";
                } else {
                    row.does = rows->back().does;
                    row.sharesLineAbove = true;
                }
            }
            // Cells are read only if the row is good so far. The chain stops at the first bad
            // cell, whose fault readEntries has put into problem.
            if (problem.empty() &&
                (!readEntries(cells[2], &row.keyboard, &problem) ||
                 !readEntries(cells[3], &row.console, &problem) ||
                 !readEntries(cells[4], &row.gamepad, &problem) ||
                 !readEntries(cells[5], &row.touch, &problem))) {
                // problem says which
            }
        }
        if (!problem.empty()) {
            *fault = "line " + std::to_string(number) + ": " + problem;
            return false;
        }
        rows->push_back(row);
    }
    if (rows->empty()) {
        *fault = "no rows";
        return false;
    }
    return true;
}

// Only the '^' mark merges rows. A description written out again in full starts a new line, even
// directly below its twin.
std::vector<ControlLine> controlLines(const std::vector<ControlRow>& rows) {
    std::vector<ControlLine> lines;
    for (const ControlRow& row : rows) {
        // The test for empty lines keeps back() valid if the first row claims to share a line.
        if (!row.sharesLineAbove || lines.empty()) lines.push_back(ControlLine{row.does, {}, {}, {}, {}});
        ControlLine& line = lines.back();
        addOnce(&line.keyboard, row.keyboard);
        addOnce(&line.console, row.console);
        addOnce(&line.gamepad, row.gamepad);
        addOnce(&line.touch, row.touch);
    }
    return lines;
}

// Rows were split at '|', so no name or description read from a table can hold one and upset the
// columns.
std::string readmeControls(const std::vector<ControlLine>& lines) {
    auto cell = [](const std::vector<std::string>& names) {
        return names.empty() ? std::string("—") : joined(names, ", ");
    };
    std::string out =
        "| Action | Keyboard | Console | Gamepad | Touch (web page) |\n"
        "|---|---|---|---|---|\n";
    for (const ControlLine& line : lines)
        out += "| " + line.does + " | " + cell(line.keyboard) + " | " + cell(line.console) +
               " | " + cell(line.gamepad) + " | " + cell(line.touch) + " |\n";
    return out;
}

std::string helpControls(const std::vector<ControlLine>& lines) {
    std::string out = "Controls (keys / gamepad buttons):\n";
    for (const ControlLine& line : lines) {
        // Console and touch names do not appear in this list, so a line with nothing else would
        // have no heading.
        if (line.keyboard.empty() && line.gamepad.empty()) continue;
        out += "  " + keysAndPad(line) + "\n";
        out += wrapped(lowerFirst(line.does), "        ", 78);
    }
    return out;
}

// After .TP, roff takes the next line as the tag and what follows as its indented text, so the tag
// must stay on one line. The full stop is added here.
std::string manControls(const std::vector<ControlLine>& lines) {
    std::string out;
    for (const ControlLine& line : lines) {
        if (line.keyboard.empty() && line.gamepad.empty()) continue;
        std::string tag = roffBold(line.keyboard);
        if (!line.gamepad.empty())
            tag += std::string(tag.empty() ? "" : " / ") + "gamepad " + roffBold(line.gamepad);
        out += ".TP\n" + tag + "\n" + roffEscaped(line.does) + ".\n";
    }
    return out;
}

std::string webKeyList(const std::vector<ControlLine>& lines) {
    std::string out;
    for (const ControlLine& line : lines) {
        // This list shows the keyboard alone; a line without keys would leave an empty cell.
        if (line.keyboard.empty()) continue;
        std::string keys;
        for (const std::string& key : line.keyboard)
            keys += (keys.empty() ? "" : " ") + std::string("<kbd>") + htmlEscaped(key) + "</kbd>";
        out += "<tr><td>" + keys + "</td><td>" + htmlEscaped(lowerFirst(line.does)) +
               "</td></tr>\n";
    }
    return out;
}

// Writes one object per touch entry, with the entry's code as the label. Rows that share a line
// still give separate objects, each with its own button number.
std::string touchButtonsJson(const std::vector<ControlRow>& rows) {
    std::string out = "[\n";
    // Kept across both loops, because rows without touch entries must not leave a stray comma.
    bool first = true;
    for (const ControlRow& row : rows) {
        for (const ControlEntry& touch : row.touch) {
            out += std::string(first ? "" : ",\n") + "  {\"label\": " + jsonString(touch.code) +
                   ", \"button\": " + std::to_string(row.index) + "}";
            first = false;
        }
    }
    return out + "\n]\n";
}
