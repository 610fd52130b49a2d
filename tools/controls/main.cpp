// sparkwire-controls: makes the lists of controls a player reads from the one
// table of controls.
//
//   sparkwire-controls fill TABLE KIND IN OUT
//       copies IN to OUT with its line {{CONTROLS}} replaced by the list of
//       KIND: help (the launcher's --help), man (the manual page) or web (the
//       web page's rows of keys)
//   sparkwire-controls touch TABLE OUT
//       writes the web page's touch buttons as JSON: label and game button
//   sparkwire-controls readme TABLE README [--check]
//       puts the table into the README between its two markers, or, with
//       --check, only says whether it is there as it should be
//
// Exit status 0 when done (or up to date), 1 when a check finds a
// difference, 2 for a bad table, file or command.

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "control_table.h"

namespace {

const char* const PLACEHOLDER = "{{CONTROLS}}";
const char* const README_START =
    "<!-- The table of controls: made from src/input/controls.txt by "
    "`sparkwire-controls readme`. Edit it there. -->\n";
const char* const README_END = "<!-- End of the table of controls. -->\n";

bool readFile(const std::string& path, std::string* text) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    std::ostringstream content;
    content << file.rdbuf();
    *text = content.str();
    return true;
}

bool writeFile(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    file.close();
    return bool(file);
}

int fail(const std::string& message) {
    std::fprintf(stderr, "sparkwire-controls: %s\n", message.c_str());
    return 2;
}

int usage() {
    return fail("usage: sparkwire-controls fill TABLE help|man|web IN OUT | touch TABLE OUT | "
                "readme TABLE README [--check]");
}

int fill(const std::vector<ControlRow>& rows, const std::string& kind, const std::string& in,
         const std::string& out) {
    const std::vector<ControlLine> lines = controlLines(rows);
    std::string list;
    if (kind == "help") list = helpControls(lines);
    else if (kind == "man") list = manControls(lines);
    else if (kind == "web") list = webKeyList(lines);
    else return usage();
    std::string text;
    if (!readFile(in, &text)) return fail("cannot read " + in);
    const std::string line = std::string(PLACEHOLDER) + "\n";
    const size_t at = text.find(line);
    if (at == std::string::npos || (at > 0 && text[at - 1] != '\n'))
        return fail(in + " has no line " + PLACEHOLDER);
    if (text.find(line, at + line.size()) != std::string::npos)
        return fail(in + " has more than one line " + PLACEHOLDER);
    text.replace(at, line.size(), list);
    if (!writeFile(out, text)) return fail("cannot write " + out);
    // A launcher stays a program.
    struct stat mode;
    if (stat(in.c_str(), &mode) == 0) chmod(out.c_str(), mode.st_mode & 07777);
    return 0;
}

int readme(const std::vector<ControlRow>& rows, const std::string& path, bool check) {
    std::string text;
    if (!readFile(path, &text)) return fail("cannot read " + path);
    const size_t start = text.find(README_START);
    const size_t end = text.find(README_END);
    if (start == std::string::npos || end == std::string::npos || end < start)
        return fail(path + " lacks the markers around the table of controls");
    const size_t from = start + std::string(README_START).size();
    const std::string wanted = readmeControls(controlLines(rows));
    if (text.compare(from, end - from, wanted) == 0) return 0;
    if (check) {
        std::fprintf(stderr,
                     "sparkwire-controls: the table of controls in %s differs from "
                     "src/input/controls.txt; it should read:\n%s"
                     "(sparkwire-controls readme TABLE %s rewrites it)\n",
                     path.c_str(), wanted.c_str(), path.c_str());
        return 1;
    }
    text.replace(from, end - from, wanted);
    return writeFile(path, text) ? 0 : fail("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return usage();
    const std::string command = argv[1];
    std::string tableText, fault;
    if (!readFile(argv[2], &tableText)) return fail(std::string("cannot read ") + argv[2]);
    std::vector<ControlRow> rows;
    if (!readControlTable(tableText, &rows, &fault)) return fail(std::string(argv[2]) + ": " + fault);

    if (command == "fill" && argc == 6) return fill(rows, argv[3], argv[4], argv[5]);
    if (command == "touch" && argc == 4)
        return writeFile(argv[3], touchButtonsJson(rows)) ? 0
                                                          : fail(std::string("cannot write ") + argv[3]);
    if (command == "readme" && (argc == 4 || (argc == 5 && std::string(argv[4]) == "--check")))
        return readme(rows, argv[3], argc == 5);
    return usage();
}
