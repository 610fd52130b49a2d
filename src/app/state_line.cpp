#include "app/state_line.h"

#include "core/game_state.h"
#include "platform/platform.h"
#include "sound/sound.h"

namespace {

void addArray(std::string& out, const int32_t* values, int count) {
    out += '[';
    for (int i = 0; i < count; ++i) {
        if (i > 0) out += ',';
        out += std::to_string(values[i]);
    }
    out += ']';
}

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
    if (out.size() > 1) out += ',';
    out += '"';
    out += key;
    out += "\":";
}

void addNumber(std::string& out, const char* key, long long value) {
    addKey(out, key);
    out += std::to_string(value);
}

// The screens' names, by ShownScreen.
const char* const SCREEN_NAMES[] = {"starting", "title", "board", "pause", "score board", "banner"};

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
    addNumber(out, "frames", platformFrameCount());
    out += '}';
    return out;
}

std::string liveStateLine(Uint32 nowMs) {
    std::string out = stateLine(nowMs);
    out.pop_back();  // the closing brace
    addKey(out, "screen");
    out += '"';
    out += SCREEN_NAMES[game.shownScreen];
    out += '"';
    addNumber(out, "menuEntry", game.menuEntry);
    // The sound device playing, not paused (as while the game is out of sight).
    addNumber(out, "soundPlaying", SDL_GetAudioStatus() == SDL_AUDIO_PLAYING ? 1 : 0);
    addKey(out, "buttonDownReadings");
    int32_t readings[BUTTON_COUNT];
    for (int button = 0; button < BUTTON_COUNT; ++button)
        readings[button] = int32_t(game.buttonDownReadings[button]);
    addArray(out, readings, BUTTON_COUNT);
    // By kind, the empty cell first, so that a board's number is its index.
    addKey(out, "tileSides");
    int32_t sides[TILE_KIND_COUNT + 1][SIDE_COUNT] = {};
    for (int kind = 1; kind <= TILE_KIND_COUNT; ++kind)
        for (int side = 0; side < SIDE_COUNT; ++side) sides[kind][side] = game.tileSides[kind - 1][side];
    addTable(out, sides, TILE_KIND_COUNT + 1);
    out += '}';
    return out;
}
