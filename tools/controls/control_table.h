#pragma once
// The table of controls (src/input/controls.txt): read, and written out as
// each list a player reads: the README's table, the launcher's --help, the
// manual page's CONTROLS, the web page's list of keys, and the web page's
// touch buttons for its script.

#include <string>
#include <vector>

// One key, console button, pad control or touch button: its code (as the
// table writes it) and what the lists call it.
struct ControlEntry {
    std::string code;
    std::string shown;
};

// One row: one of the game's buttons.
struct ControlRow {
    int line = 0;                // in the table's file
    std::string button;          // BTN_ name
    int index = -1;              // its number
    std::string does;            // '^' already replaced by the text above
    bool sharesLineAbove = false;
    std::vector<ControlEntry> keyboard, console, gamepad, touch;
};

// One line of the lists: the rows that do the same thing, with each
// column's names in order, without repeats.
struct ControlLine {
    std::string does;
    std::vector<std::string> keyboard, console, gamepad, touch;
};

// Reads a table; on a fault returns false and says which line and what.
bool readControlTable(const std::string& text, std::vector<ControlRow>* rows, std::string* fault);
std::vector<ControlLine> controlLines(const std::vector<ControlRow>& rows);

// The lists, each exactly as it appears in its document.
std::string readmeControls(const std::vector<ControlLine>& lines);
std::string helpControls(const std::vector<ControlLine>& lines);
std::string manControls(const std::vector<ControlLine>& lines);
std::string webKeyList(const std::vector<ControlLine>& lines);
std::string touchButtonsJson(const std::vector<ControlRow>& rows);
