/*
 * Builds a one-line JSON object from the global game state, the sound and the virtual platform.
 * stateLine appends the fields to one string in a fixed order, and the helpers add the commas and
 * brackets. It changes no game state and leaves the line break to the caller.
 */
#include "state_line.h"

#include "core/game_state.h"
#include "platform/platform.h"
#include "sound/sound.h"

namespace {

// The pointer carries no length, so count must match the array. Values 1, 0, 1 give [1,0,1], and a
// count of 0 gives [].
void addArray(std::string& out, const int32_t* values, int count) {
    out += '[';
    for (int i = 0; i < count; ++i) {
        if (i > 0) out += ',';
        out += std::to_string(values[i]);
    }
    out += ']';
}

// ROWS is deduced from the table's inner dimension; the caller passes the outer one as count.
template <int ROWS>
void addTable(std::string& out, const int32_t (*rows)[ROWS], int count) {
    out += '[';
    for (int i = 0; i < count; ++i) {
        if (i > 0) out += ',';
        addArray(out, rows[i], ROWS);
    }
    out += ']';
}

void addKey(std::string& out, const char* key) {
    // Expects out to start with the opening brace: a length of 1 means no field yet, so no comma.
    if (out.size() > 1) out += ',';
    out += '"';
    out += key;
    out += "\":";
}

// long long holds the full range of Uint32, so a late time does not turn negative.
void addNumber(std::string& out, const char* key, long long value) {
    addKey(out, key);
    out += std::to_string(value);
}

}  // namespace

std::string stateLine(Uint32 nowMs) {
    std::string out = "{";
    addNumber(out, "t", nowMs);
    addNumber(out, "gameMode", game.gameMode);
    addNumber(out, "menuMode", game.menuMode);
    addNumber(out, "level", game.level);
    addNumber(out, "score", game.score);
    addNumber(out, "bulbsToGo", game.bulbsToGo);
    addNumber(out, "energy", game.energy);
    addNumber(out, "volume", game.volume);
    addNumber(out, "musicOn", game.musicOn);
    addNumber(out, "musicPlaying", musicPlaying() ? 1 : 0);
    addNumber(out, "cursorColumn", game.cursorColumn);
    addNumber(out, "cursorRow", game.cursorRow);
    addNumber(out, "circuitPending", game.circuitPending);
    addKey(out, "board");
    // The board is indexed by column first, so the JSON lists columns, each holding its cells by
    // row.
    addTable(out, game.board, BOARD_COLUMNS);
    addKey(out, "lockedCells");
    addTable(out, game.lockedCells, BOARD_COLUMNS);
    addKey(out, "bulbLit");
    addArray(out, game.bulbLit, BOARD_ROWS);
    addKey(out, "rowPowered");
    addArray(out, game.rowPowered, BOARD_ROWS);
    addKey(out, "plugEnabled");
    addArray(out, game.plugEnabled, BOARD_ROWS);
    addKey(out, "highScores");
    addTable(out, game.highScores, MODE_COUNT);
    addNumber(out, "frames", virtualFrameCount());
    out += '}';
    return out;
}
