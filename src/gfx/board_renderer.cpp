#include "gfx/board_renderer.h"

#include "core/game_modes.h"
#include "core/game_state.h"
#include "gfx/blit.h"
#include "gfx/sprites.h"

namespace {

constexpr int PLUG_PANEL_X = 69;
constexpr int BULB_PANEL_X = 269;
constexpr int ENERGY_BAR_X = 61;
constexpr int COUNTER_X = 3;
constexpr int SCORE_Y = 16;
constexpr int LEVEL_Y = 46;
constexpr int BULBS_TO_GO_Y = 76;

int cellX(int column) { return BOARD_X + CELL_PITCH * column; }
int cellY(int row) { return BOARD_Y + CELL_PITCH * row; }
int tileSheetX(TileType kind) { return (kind - 1) * TILE_SIZE; }
bool isTileKind(TileType kind) { return kind >= 1 && kind <= TILE_KIND_COUNT; }

// The wire's colour tells the player how far power and demand reach: from
// the plug, from the bulb, from both (a closed circuit), or from neither.
int bandFor(int column, int row) {
    const bool fromPlug = game.plugLinked[column][row] == 1;
    const bool fromBulb = game.bulbLinked[column][row] == 1;
    if (fromPlug && fromBulb) return BAND_CLOSED;
    if (fromPlug) return BAND_FROM_PLUG;
    if (fromBulb) return BAND_FROM_BULB;
    return BAND_PLAIN;
}

void drawLockMarkers(int column, int row) {
    for (const auto& offset : LOCK_MARKER_OFFSETS)
        blitSprite(game.imgTiles, SPR_LOCK_MARKER, game.screen, cellX(column) + offset[0],
                   cellY(row) + offset[1]);
}

// Drawing is how a closed circuit is noticed: the loops resolve it after a
// frame has shown it.
void drawCell(int column, int row) {
    const TileType kind = game.board[column][row];
    if (isTileKind(kind)) {
        const int band = bandFor(column, row);
        if (band == BAND_CLOSED) game.circuitPending = 1;
        blitRegion(game.imgTiles, tileSheetX(kind), band, game.screen, cellX(column), cellY(row),
                   TILE_SIZE, TILE_SIZE);
    }
    if (game.lockedCells[column][row] == 1) drawLockMarkers(column, row);
}

// The overlay darkens the tile but lets its wire colour through; it hides
// the lock markers, so a locked cursor cell gets them again on top.
void drawCursor(int hideCursor) {
    const int column = game.cursorColumn;
    const int row = game.cursorRow;
    const int cursorX = cellX(column) + game.dropOffsetX;
    const int cursorY = cellY(row) + game.dropOffsetY;
    if (hideCursor == 1) {
        // The rotation animation turns the tile above an empty square.
        blitSprite(game.imgTiles, SPR_EMPTY_CELL, game.screen, cursorX, cursorY);
        return;
    }
    const TileType kind = game.board[column][row];
    if (isTileKind(kind)) {
        blitRegion(game.imgTiles, tileSheetX(kind), BAND_OVERLAY, game.screen, cellX(column),
                   cellY(row), TILE_SIZE, TILE_SIZE);
        blitSprite(game.imgTiles, SPR_CURSOR, game.screen, cursorX, cursorY);
        if (game.lockedCells[column][row] == 1) drawLockMarkers(column, row);
    } else {
        blitSprite(game.imgTiles, SPR_CURSOR, game.screen, cursorX, cursorY);
    }
}

void drawRowPanels() {
    for (int row = 0; row < BOARD_ROWS; ++row) {
        const bool live = game.rowPowered[row] == 1 && game.plugEnabled[row] == 1;
        blitSprite(game.imgTiles, live ? SPR_PLUG_ON : SPR_PLUG_OFF, game.screen, PLUG_PANEL_X,
                   cellY(row));
        blitSprite(game.imgTiles, game.bulbLit[row] == 1 ? SPR_BULB_ON : SPR_BULB_OFF,
                   game.screen, BULB_PANEL_X, cellY(row));
    }
}

// The bar fills from the bottom in groups of three, each group level with a
// board row, so the player sees which plugs the next drops will cost.
void drawEnergyBar() {
    int first = ENERGY_MAX - game.energy;
    if (first < 0) first = 0;
    for (int dot = first; dot < ENERGY_MAX; ++dot)
        blitSprite(game.imgTiles, SPR_ENERGY_DOT, game.screen, ENERGY_BAR_X,
                   8 * dot + dot / 3 + BOARD_Y);
}

void drawCounters() {
    drawNumber(game.screen, COUNTER_X, SCORE_Y, game.score, game.textColor, game.fontSmall);
    drawNumber(game.screen, COUNTER_X, LEVEL_Y, game.level, game.textColor, game.fontSmall);
    drawNumber(game.screen, COUNTER_X, BULBS_TO_GO_Y, game.bulbsToGo, game.textColor,
               game.fontSmall);
}

}  // namespace

// Every frame is composed from scratch, background first; later blits cover
// earlier ones, which the overlay, the cursor and the markers rely on.
void drawBoard(int hideCursor) {
    if (game.imgBoard != nullptr)
        blitRegion(game.imgBoard, 0, 0, game.screen, 0, 0, game.imgBoard->w, game.imgBoard->h);
    for (int column = 0; column < BOARD_COLUMNS; ++column)
        for (int row = 0; row < BOARD_ROWS; ++row) drawCell(column, row);
    if (runningMode().hasCursor) drawCursor(hideCursor);
    drawRowPanels();
    drawEnergyBar();
    drawCounters();
    game.shownScreen = SCREEN_BOARD;
}
