#include "board/tiles.h"

#include "core/game_state.h"

namespace {

// Openings of kinds 1..11: up, right, down, left.
constexpr int32_t TILE_SIDES[TILE_KIND_COUNT][SIDE_COUNT] = {
    {0, 1, 0, 1},  // 1 straight, left-right
    {1, 0, 1, 0},  // 2 straight, up-down
    {0, 1, 1, 0},  // 3 corner, right-down
    {0, 1, 1, 1},  // 4 T, closed at the top
    {0, 0, 1, 1},  // 5 corner, down-left
    {1, 1, 1, 0},  // 6 T, closed on the left
    {1, 1, 1, 1},  // 7 cross
    {1, 0, 1, 1},  // 8 T, closed on the right
    {1, 1, 0, 0},  // 9 corner, up-right
    {1, 1, 0, 1},  // 10 T, closed at the bottom
    {1, 0, 0, 1},  // 11 corner, up-left
};

// What each kind 0..11 becomes after a quarter turn.
constexpr TileType TURNED_CW[TILE_KIND_COUNT + 1] = {0, 2, 1, 5, 8, 11, 4, 7, 10, 3, 6, 9};
constexpr TileType TURNED_CCW[TILE_KIND_COUNT + 1] = {0, 2, 1, 9, 6, 3, 10, 7, 4, 11, 8, 5};

bool isTileKind(TileType kind) { return kind >= 1 && kind <= TILE_KIND_COUNT; }

}  // namespace

void initTileSides() {
    for (int kind = 0; kind < TILE_KIND_COUNT; ++kind)
        for (int side = 0; side < SIDE_COUNT; ++side)
            game.tileSides[kind][side] = TILE_SIDES[kind][side];
}

void clearLinks() {
    for (int c = 0; c < BOARD_COLUMNS; ++c) {
        for (int r = 0; r < BOARD_ROWS; ++r) {
            game.plugLinked[c][r] = 0;
            game.bulbLinked[c][r] = 0;
            game.plugVisited[c][r] = 0;
            game.bulbVisited[c][r] = 0;
        }
    }
}

bool sideOpen(TileType kind, int side) {
    return isTileKind(kind) && side >= 0 && side < SIDE_COUNT &&
           game.tileSides[kind - 1][side] == 1;
}

TileType rotateKindCW(TileType kind) { return isTileKind(kind) ? TURNED_CW[kind] : kind; }

TileType rotateKindCCW(TileType kind) { return isTileKind(kind) ? TURNED_CCW[kind] : kind; }
