#pragma once
// Boards written as pictures, nine rows of six characters, top row first, so
// that a test reads like the board it sets up. The characters follow the
// shape of each kind's wire:
//   .  empty          -  straight left-right   |  straight up-down
//   r  corner right-down   7  corner down-left   L  corner up-right   J  corner up-left
//   T  T open left, right and down   ^  T open left, right and up
//   >  T open up, right and down     <  T open up, left and down      +  cross

#include <string>
#include <vector>

#include "core/game_state.h"

using BoardPicture = std::vector<std::string>;

// Index = kind.
inline const std::string KIND_SYMBOLS = ".-|rT7>+<L^J";

// Corners open right and down never meet another such corner, so a board of
// them joins nothing: only the wires a test lays over it can close. Their
// openings towards the bulbs still start bulb fills.
inline const BoardPicture UNJOINED = BoardPicture(BOARD_ROWS, "rrrrrr");

inline TileType kindOfSymbol(char symbol) {
    const auto at = KIND_SYMBOLS.find(symbol);
    return at == std::string::npos ? -1 : TileType(at);
}

inline void setBoard(const BoardPicture& rows) {
    for (int row = 0; row < BOARD_ROWS; ++row)
        for (int column = 0; column < BOARD_COLUMNS; ++column)
            game.board[column][row] = kindOfSymbol(rows.at(row).at(column));
}

inline BoardPicture boardPicture() {
    BoardPicture rows(BOARD_ROWS, std::string(BOARD_COLUMNS, '?'));
    for (int row = 0; row < BOARD_ROWS; ++row)
        for (int column = 0; column < BOARD_COLUMNS; ++column) {
            const TileType kind = game.board[column][row];
            if (kind >= 0 && kind <= TILE_KIND_COUNT) rows[row][column] = KIND_SYMBOLS[kind];
        }
    return rows;
}

// Where the expected picture holds '*', any tile (but not an empty cell) is
// accepted: the cells a refill drew at random.
inline BoardPicture withAnyTileAllowed(BoardPicture actual, const BoardPicture& expected) {
    for (int row = 0; row < BOARD_ROWS; ++row)
        for (int column = 0; column < BOARD_COLUMNS; ++column)
            if (expected[row][column] == '*' && actual[row][column] != '.')
                actual[row][column] = '*';
    return actual;
}

// Locks: '#' locked, '.' free.
inline void setLocks(const BoardPicture& rows) {
    for (int row = 0; row < BOARD_ROWS; ++row)
        for (int column = 0; column < BOARD_COLUMNS; ++column)
            game.lockedCells[column][row] = rows.at(row).at(column) == '#' ? 1 : 0;
}

inline BoardPicture lockPicture() {
    BoardPicture rows(BOARD_ROWS, std::string(BOARD_COLUMNS, '.'));
    for (int row = 0; row < BOARD_ROWS; ++row)
        for (int column = 0; column < BOARD_COLUMNS; ++column)
            if (game.lockedCells[column][row] == 1) rows[row][column] = '#';
    return rows;
}

inline int lockCount() {
    int count = 0;
    for (const auto& column : game.lockedCells)
        for (int32_t locked : column) count += locked;
    return count;
}

// Links: 'P' reached from a plug only, 'B' from a bulb only, 'X' from both, '.' neither.
inline BoardPicture linkPicture() {
    BoardPicture rows(BOARD_ROWS, std::string(BOARD_COLUMNS, '.'));
    for (int row = 0; row < BOARD_ROWS; ++row)
        for (int column = 0; column < BOARD_COLUMNS; ++column) {
            const bool plug = game.plugLinked[column][row] == 1;
            const bool bulb = game.bulbLinked[column][row] == 1;
            rows[row][column] = plug && bulb ? 'X' : plug ? 'P' : bulb ? 'B' : '.';
        }
    return rows;
}

inline void setRows(int32_t (&perRow)[BOARD_ROWS], std::initializer_list<int> rows, int32_t value) {
    for (int row : rows) perRow[row] = value;
}

inline void fillRows(int32_t (&perRow)[BOARD_ROWS], int32_t value) {
    for (int32_t& entry : perRow) entry = value;
}
