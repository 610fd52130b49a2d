// The one table of controls: the game's own key, console and pad tables
// press exactly what it says, nothing more; and the lists made from it, as a
// player reads them.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>

#include "control_table.h"
#include "core/game_state.h"
#include "input/input.h"
#include "input/pads.h"
#include "key_names.h"
#include "platform/pad_layouts.h"
#include "test_support.h"

namespace {

std::vector<ControlRow> theTable() {
    std::vector<ControlRow> rows;
    std::string fault;
    const std::string path = std::string(SPARKWIRE_SOURCE_DIR) + "/src/input/controls.txt";
    EXPECT_TRUE(readControlTable(readFile(path), &rows, &fault)) << fault;
    return rows;
}

// Which button a press gives, or -1.
int buttonPressedBy(void (*press)(int, int), int code) {
    resetGame();
    press(code, 1);
    for (int b = 0; b < BUTTON_COUNT; ++b)
        if (game.buttons[b] == 1) return b;
    return -1;
}

using Binding = std::pair<int, int>;  // code, button

struct TableBindings {
    std::set<Binding> keys, console, pad;
    std::set<std::string> touch;
};

TableBindings bindingsOf(const std::vector<ControlRow>& rows) {
    TableBindings bindings;
    for (const ControlRow& row : rows) {
        for (const ControlEntry& key : row.keyboard) {
            SDLKey symbol;
            if (keyFromName(key.code, &symbol))
                bindings.keys.insert({int(symbol), row.index});
            else
                ADD_FAILURE() << "line " << row.line << ": no key " << key.code;
        }
        for (const ControlEntry& button : row.console)
            bindings.console.insert({std::stoi(button.code), row.index});
        for (const ControlEntry& control : row.gamepad) {
            const PadControl pad = padControlNamed(control.code.c_str());
            EXPECT_NE(pad, PAD_NONE) << "line " << row.line << ": " << control.code;
            bindings.pad.insert({int(pad), row.index});
        }
        for (const ControlEntry& touch : row.touch) bindings.touch.insert(touch.code);
    }
    return bindings;
}

TEST(ControlsTable, TheGamePressesExactlyWhatTheTableSays) {
    const std::vector<ControlRow> rows = theTable();
    ASSERT_EQ(rows.size(), size_t(BUTTON_COUNT));
    const TableBindings table = bindingsOf(rows);

    std::set<Binding> keys, console, pad;
    for (int symbol = 0; symbol < SDLK_LAST; ++symbol) {
        const int button = buttonPressedBy(mapKey, symbol);
        if (button >= 0) keys.insert({symbol, button});
    }
    for (int number = 0; number < 256; ++number) {
        const int button = buttonPressedBy(mapJoyButton, number);
        if (button >= 0) console.insert({number, button});
    }
    for (int control = 0; control < PAD_CONTROL_COUNT; ++control) {
        const Button button = padControlButton(PadControl(control));
        if (button != BUTTON_COUNT) pad.insert({control, int(button)});
    }
    EXPECT_EQ(table.keys, keys);
    EXPECT_EQ(table.console, console);
    EXPECT_EQ(table.pad, pad);
    // The web page's touch buttons, by the names a screen reader says.
    EXPECT_EQ(table.touch, (std::set<std::string>{"up", "down", "left", "right", "turn clockwise",
                                                   "turn counter-clockwise", "leave", "scores",
                                                   "pause", "music off", "music on"}));
}

// A small table and each list made from it.
const char* const FIXTURE =
    "# a comment\n"
    "\n"
    "BTN_UP   | Move the cursor | UP=arrow keys | 0=stick | PAD_UP=d-pad, PAD_STICK_UP=stick | up=pad\n"
    "BTN_DOWN | ^ | DOWN=arrow keys | 4=stick | PAD_DOWN=d-pad | down=pad\n"
    "BTN_PAUSE | Pause, or go on | - | 8=Start | PAD_START=Start | pause=pause\n"
    "BTN_VOLUME_UP | Volume up & <louder> | LALT=Left Alt | 16=volume up | - | -\n";

std::vector<ControlLine> fixtureLines() {
    std::vector<ControlRow> rows;
    std::string fault;
    EXPECT_TRUE(readControlTable(FIXTURE, &rows, &fault)) << fault;
    return controlLines(rows);
}

TEST(ControlsTable, RowsThatDoTheSameShareOneLineWithoutRepeats) {
    const std::vector<ControlLine> lines = fixtureLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].does, "Move the cursor");
    EXPECT_EQ(lines[0].keyboard, std::vector<std::string>{"arrow keys"});
    EXPECT_EQ(lines[0].gamepad, (std::vector<std::string>{"d-pad", "stick"}));
    EXPECT_EQ(lines[0].touch, std::vector<std::string>{"pad"});
    EXPECT_TRUE(lines[1].keyboard.empty());
}

TEST(ControlsTable, EachListReadsAsItsDocumentWants) {
    const std::vector<ControlLine> lines = fixtureLines();
    EXPECT_EQ(readmeControls(lines),
              "| Action | Keyboard | Console | Gamepad | Touch (web page) |\n"
              "|---|---|---|---|---|\n"
              "| Move the cursor | arrow keys | stick | d-pad, stick | pad |\n"
              "| Pause, or go on | — | Start | Start | pause |\n"
              "| Volume up & <louder> | Left Alt | volume up | — | — |\n");
    EXPECT_EQ(helpControls(lines),
              "Controls (keys / gamepad buttons):\n"
              "  arrow keys / gamepad d-pad, stick\n"
              "        move the cursor\n"
              "  gamepad Start\n"
              "        pause, or go on\n"
              "  Left Alt\n"
              "        volume up & <louder>\n");
    EXPECT_EQ(manControls(lines),
              ".TP\n\\fBarrow keys\\fR / gamepad \\fBd\\-pad\\fR, \\fBstick\\fR\nMove the cursor.\n"
              ".TP\ngamepad \\fBStart\\fR\nPause, or go on.\n"
              ".TP\n\\fBLeft Alt\\fR\nVolume up & <louder>.\n");
    EXPECT_EQ(webKeyList(lines),
              "<tr><td><kbd>arrow keys</kbd></td><td>move the cursor</td></tr>\n"
              "<tr><td><kbd>Left Alt</kbd></td><td>volume up &amp; &lt;louder&gt;</td></tr>\n");
}

TEST(ControlsTable, LongDescriptionsWrapInTheHelp) {
    std::vector<ControlRow> rows;
    std::string fault;
    ASSERT_TRUE(readControlTable(
        "BTN_UP | " + std::string(30, 'a') + " " + std::string(30, 'b') + " " +
            std::string(30, 'c') + " | UP=Up | - | - | -\n",
        &rows, &fault));
    EXPECT_EQ(helpControls(controlLines(rows)),
              "Controls (keys / gamepad buttons):\n  Up\n        " + std::string(30, 'a') + " " +
                  std::string(30, 'b') + "\n        " + std::string(30, 'c') + "\n");
}

TEST(ControlsTable, TheTouchButtonsForThePagesScript) {
    std::vector<ControlRow> rows;
    std::string fault;
    ASSERT_TRUE(readControlTable(FIXTURE, &rows, &fault));
    EXPECT_EQ(touchButtonsJson(rows),
              "[\n  {\"label\": \"up\", \"button\": 1},\n  {\"label\": \"down\", \"button\": 2},\n"
              "  {\"label\": \"pause\", \"button\": 8}\n]\n");
}

struct BadTable {
    const char* text;
    const char* fault;
};

const BadTable BAD_TABLES[] = {
    {"", "no rows"},
    {"BTN_UP | up | UP=Up | - | -\n", "line 1: a row has 6 cells, not 5"},
    {"# x\nBTN_NOPE | up | UP=Up | - | - | -\n", "line 2: 'BTN_NOPE' is no button"},
    {"BTN_UP | ^ | UP=Up | - | - | -\n", "line 1: '^' on the first row"},
    {"BTN_UP | up | UP | - | - | -\n", "line 1: 'UP' is not CODE=SHOWN"},
    {"BTN_UP | up | UP= | - | - | -\n", "line 1: 'UP=' lacks a code or a name"},
    {"BTN_UP |  | UP=Up | - | - | -\n", "line 1: nothing says what it does"},
};

TEST(ControlsTable, AFaultyTableIsRefusedWithItsLine) {
    for (const BadTable& bad : BAD_TABLES) {
        std::vector<ControlRow> rows;
        std::string fault;
        EXPECT_FALSE(readControlTable(bad.text, &rows, &fault)) << bad.text;
        EXPECT_EQ(fault, bad.fault) << bad.text;
    }
}

}  // namespace
