// The tile catalogue, the two traces and the moving locks, on boards set up
// by hand.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "board/locks.h"
#include "board/tiles.h"
#include "board/tracing.h"
#include "board_picture.h"
#include "core/game_state.h"
#include "platform/virtual_platform.h"
#include "test_support.h"

namespace {

bool opens(TileType kind, int side) { return sideOpen(kind, side); }

// Openings up, right, down, left of kinds 1..11, as the tile pictures draw them.
const char* const OPENINGS[TILE_KIND_COUNT] = {
    "0101", "1010", "0110", "0111", "0011", "1110", "1111", "1011", "1100", "1101", "1001"};

TEST(TileCatalogue, OpeningsOfEveryKind) {
    resetGame();
    for (TileType kind = 1; kind <= TILE_KIND_COUNT; ++kind)
        for (int side = 0; side < SIDE_COUNT; ++side)
            EXPECT_EQ(opens(kind, side), OPENINGS[kind - 1][side] == '1')
                << "kind " << kind << " side " << side;
}

// A quarter turn clockwise carries the opening on side s to side s + 1.
TEST(TileCatalogue, TurnsFollowTheSideRule) {
    resetGame();
    for (TileType kind = 1; kind <= TILE_KIND_COUNT; ++kind) {
        for (int side = 0; side < SIDE_COUNT; ++side) {
            EXPECT_EQ(opens(rotateKindCW(kind), (side + 1) % 4), opens(kind, side)) << kind;
            EXPECT_EQ(opens(rotateKindCCW(kind), (side + 3) % 4), opens(kind, side)) << kind;
        }
        EXPECT_EQ(rotateKindCCW(rotateKindCW(kind)), kind);
        EXPECT_EQ(rotateKindCW(rotateKindCCW(kind)), kind);
        EXPECT_EQ(rotateKindCW(rotateKindCW(rotateKindCW(rotateKindCW(kind)))), kind);
        EXPECT_GE(rotateKindCW(kind), 1);
        EXPECT_LE(rotateKindCW(kind), TILE_KIND_COUNT);
    }
    EXPECT_EQ(rotateKindCW(1), 2);
    EXPECT_EQ(rotateKindCW(rotateKindCW(1)), 1);
    EXPECT_EQ(rotateKindCW(7), 7);
    // The corner family clockwise, and the T family.
    EXPECT_EQ(rotateKindCW(3), 5);
    EXPECT_EQ(rotateKindCW(5), 11);
    EXPECT_EQ(rotateKindCW(11), 9);
    EXPECT_EQ(rotateKindCW(9), 3);
    EXPECT_EQ(rotateKindCW(4), 8);
    EXPECT_EQ(rotateKindCW(8), 10);
    EXPECT_EQ(rotateKindCW(10), 6);
    EXPECT_EQ(rotateKindCW(6), 4);
}

TEST(TileCatalogue, EmptyAndUnknownKindsAreClosedAndNeverTurn) {
    resetGame();
    for (TileType kind : {0, -1, 12, 100}) {
        EXPECT_EQ(rotateKindCW(kind), kind);
        EXPECT_EQ(rotateKindCCW(kind), kind);
        for (int side = 0; side < SIDE_COUNT; ++side) EXPECT_FALSE(opens(kind, side)) << kind;
    }
}

TEST(TileCatalogue, ClearLinksLeavesTilesLocksAndRowsAlone) {
    resetGame();
    setBoard({"+-|r.7", "++++++", "++++++", "++++++", "++++++", "++++++", "++++++", "++++++",
              "++++++"});
    setLocks({"#.....", "......", "..#...", "......", "......", "......", "......", "......",
              ".....#"});
    fillRows(game.rowPowered, 1);
    setRows(game.bulbLit, {2, 5}, 1);
    setRows(game.plugEnabled, {0, 8}, 1);
    retrace();
    const BoardPicture tiles = boardPicture();
    const BoardPicture locks = lockPicture();
    clearLinks();
    EXPECT_EQ(boardPicture(), tiles);
    EXPECT_EQ(lockPicture(), locks);
    for (int column = 0; column < BOARD_COLUMNS; ++column)
        for (int row = 0; row < BOARD_ROWS; ++row) {
            EXPECT_EQ(game.plugLinked[column][row], 0);
            EXPECT_EQ(game.bulbLinked[column][row], 0);
            EXPECT_EQ(game.plugVisited[column][row], 0);
            EXPECT_EQ(game.bulbVisited[column][row], 0);
        }
    EXPECT_EQ(game.bulbLit[2], 1);
    EXPECT_EQ(game.plugEnabled[8], 1);
    EXPECT_EQ(game.rowPowered[4], 1);
}

// --- tracing ----------------------------------------------------------------

class Tracing : public ::testing::Test {
protected:
    void SetUp() override {
        resetGame();
        fillRows(game.rowPowered, 1);
        fillRows(game.plugEnabled, 1);
        fillRows(game.bulbLit, 0);
    }
};

TEST_F(Tracing, DeadEndBranchesAndLoopsOfAClosedNetworkCountAsClosed) {
    setBoard({"rrrrrr", "rrrrrr", "rrrrrr",
              "rrrrrr",   // (1,3) hangs off the cross below as a dead end
              "-+TT--",   // plug 4 to bulb 4
              "rrLJrr",   // with a loop through the two T pieces
              "rrrrrr", "rrrrrr", "rrrrrr"});
    retrace();
    EXPECT_EQ(linkPicture(), BoardPicture({".....B", ".....B", ".....B", ".X...B", "XXXXXX",
                                           "..XX.B", ".....B", ".....B", ".....B"}));
}

TEST_F(Tracing, NoPlugReachesABoardWhoseFirstColumnIsClosedOnTheLeft) {
    setBoard({"|+++++", "r+++++", "L+++++", "|+++++", ">+++++", "|+++++", "r+++++", "L+++++",
              "|+++++"});
    retrace();
    for (int column = 0; column < BOARD_COLUMNS; ++column)
        for (int row = 0; row < BOARD_ROWS; ++row) EXPECT_EQ(game.plugLinked[column][row], 0);
    EXPECT_EQ(game.bulbLinked[0][1], 1);  // the crosses still lead the bulbs everywhere
}

// Rows 3 and 4 share one network: (0,3) turns down into the T at (0,4).
const BoardPicture TWO_PLUGS_ONE_NETWORK = {"rrrrrr", "rrrrrr", "rrrrrr", "7rrrrr", "^-----",
                                            "rrrrrr", "rrrrrr", "rrrrrr", "rrrrrr"};
const BoardPicture NETWORK_CLOSED = {".....B", ".....B", ".....B", "X....B", "XXXXXX",
                                     ".....B", ".....B", ".....B", ".....B"};
const BoardPicture NETWORK_FROM_BULB = {".....B", ".....B", ".....B", "B....B", "BBBBBB",
                                        ".....B", ".....B", ".....B", ".....B"};

struct PlugCase {
    const char* name;
    int32_t powered3, enabled3, powered4, enabled4;
    BoardPicture links;
};

TEST_F(Tracing, APlugStartsOnlyWhenPoweredAndEnabledButItsEdgeCellCanBeReached) {
    const PlugCase cases[] = {
        {"both live", 1, 1, 1, 1, NETWORK_CLOSED},
        {"row 3 unpowered", 0, 1, 1, 1, NETWORK_CLOSED},
        {"row 3 switched off", 1, 0, 1, 1, NETWORK_CLOSED},
        {"row 4 unpowered", 1, 1, 0, 1, NETWORK_CLOSED},  // plug 3 reaches row 4 itself
        {"both unpowered", 0, 1, 0, 1, NETWORK_FROM_BULB},
        {"row 4 off, row 3 unpowered", 0, 1, 1, 0, NETWORK_FROM_BULB},
        {"powered but both switched off", 1, 0, 1, 0, NETWORK_FROM_BULB},
    };
    for (const PlugCase& c : cases) {
        SCOPED_TRACE(c.name);
        setBoard(TWO_PLUGS_ONE_NETWORK);
        game.rowPowered[3] = c.powered3;
        game.plugEnabled[3] = c.enabled3;
        game.rowPowered[4] = c.powered4;
        game.plugEnabled[4] = c.enabled4;
        retrace();
        EXPECT_EQ(linkPicture(), c.links);
    }
}

TEST_F(Tracing, ALitBulbStartsNothingButItsEdgeCellCanBeReached) {
    // Bulbs 4 and 5 share the last column's network.
    setBoard({"rrrrrr", "rrrrrr", "rrrrrr", "rrrrrr", "-----T", "rrrrrL", "rrrrrr", "rrrrrr",
              "rrrrrr"});
    game.bulbLit[4] = 1;
    retrace();
    EXPECT_EQ(linkPicture(), BoardPicture({".....B", ".....B", ".....B", ".....B", "XXXXXX",
                                           ".....X", ".....B", ".....B", ".....B"}));
    game.bulbLit[5] = 1;
    retrace();
    EXPECT_EQ(linkPicture(), BoardPicture({".....B", ".....B", ".....B", ".....B", "PPPPPP",
                                           ".....P", ".....B", ".....B", ".....B"}));
}

TEST_F(Tracing, AllCrossesMarkEveryCellAndEmptyCellsNone) {
    BoardPicture crosses(BOARD_ROWS, "++++++");
    setBoard(crosses);
    retrace();
    EXPECT_EQ(linkPicture(), BoardPicture(BOARD_ROWS, "XXXXXX"));

    crosses[0][0] = crosses[4][2] = crosses[8][5] = '.';
    setBoard(crosses);
    retrace();
    EXPECT_EQ(linkPicture(), BoardPicture({".XXXXX", "XXXXXX", "XXXXXX", "XXXXXX", "XX.XXX",
                                           "XXXXXX", "XXXXXX", "XXXXXX", "XXXXX."}));
}

TEST_F(Tracing, RetracingAgainChangesNothing) {
    for (unsigned seed = 0; seed < 20; ++seed) {
        srand(seed);
        for (auto& column : game.board)
            for (int32_t& kind : column) kind = rand() % 12;  // empties included
        for (int row = 0; row < BOARD_ROWS; ++row) {
            game.rowPowered[row] = rand() % 2;
            game.plugEnabled[row] = rand() % 2;
            game.bulbLit[row] = rand() % 2;
        }
        retrace();
        const GameState once = game;
        retrace();
        EXPECT_EQ(0, memcmp(once.plugLinked, game.plugLinked, sizeof once.plugLinked));
        EXPECT_EQ(0, memcmp(once.bulbLinked, game.bulbLinked, sizeof once.bulbLinked));
        EXPECT_EQ(0, memcmp(once.plugVisited, game.plugVisited, sizeof once.plugVisited));
        EXPECT_EQ(0, memcmp(once.bulbVisited, game.bulbVisited, sizeof once.bulbVisited));
    }
}

// --- moving locks -------------------------------------------------------------

class LockSweep : public ::testing::Test {
protected:
    void SetUp() override {
        resetGame();
        setBoard(BoardPicture(BOARD_ROWS, "++++++"));
        setLocks({"#.....", ".#....", "......", "......", "...#..", "......", "......", "......",
                  "#....."});
        // As a stage starts: no band laid yet.
        game.sweepRow = 0;
        game.sweepColumn = 0;
        game.sweptRow = -1;
        game.sweptColumn = -1;
    }
};

TEST_F(LockSweep, TheRowBandWalksDownAndLiftsWhatItLaid) {
    advanceLockSweep(1, 0);
    EXPECT_EQ(lockPicture()[0], ".#####");
    EXPECT_EQ(lockPicture()[1], ".#....");
    EXPECT_EQ(game.sweptRow, 0);
    EXPECT_EQ(game.sweepRow, 1);
    EXPECT_EQ(game.sweptColumn, -1);

    advanceLockSweep(1, 0);
    EXPECT_EQ(lockPicture()[0], "#.....");
    EXPECT_EQ(lockPicture()[1], "#.####");
    EXPECT_EQ(game.sweptRow, 1);
    EXPECT_EQ(game.sweepRow, 2);
}

TEST_F(LockSweep, TheBandWrapsFromTheLastRowAndColumnToTheFirst) {
    game.sweepRow = 8;
    game.sweepColumn = 5;
    advanceLockSweep(1, 1);
    EXPECT_EQ(game.sweepRow, 0);
    EXPECT_EQ(game.sweptRow, 8);
    EXPECT_EQ(game.sweepColumn, 0);
    EXPECT_EQ(game.sweptColumn, 5);
    EXPECT_EQ(lockPicture(), BoardPicture({"#....#", ".#...#", ".....#", ".....#", "...#.#",
                                           ".....#", ".....#", ".....#", ".####."}));
    advanceLockSweep(1, 1);
    EXPECT_EQ(lockPicture(), BoardPicture({"######", "##....", "#.....", "#.....", "#..#..",
                                           "#.....", "#.....", "#.....", "......"}));
    EXPECT_EQ(game.sweepRow, 1);
    EXPECT_EQ(game.sweepColumn, 1);
}

TEST_F(LockSweep, TheCellWhereRowAndColumnCrossKeepsItsState) {
    game.sweepRow = 4;
    game.sweepColumn = 3;
    advanceLockSweep(1, 1);
    EXPECT_EQ(game.lockedCells[3][4], 1);
    EXPECT_EQ(lockPicture()[4], "######");
    advanceLockSweep(1, 1);
    EXPECT_EQ(game.lockedCells[3][4], 1);
    EXPECT_EQ(lockPicture()[4], "...##.");  // row 4 lifted, column 4 laid
}

TEST_F(LockSweep, EmptyCellsAreSkippedAndWhateverLiesInTheBandIsLifted) {
    game.board[2][0] = 0;
    advanceLockSweep(1, 0);
    EXPECT_EQ(lockPicture()[0], ".#.###");
    // A tile falls into the empty cell while the band lies there: lifting
    // the band inverts it too.
    game.board[2][0] = 7;
    advanceLockSweep(1, 0);
    EXPECT_EQ(lockPicture()[0], "#.#...");
}

TEST(ShuffleLock, MovesOneLockByTheFourDrawsOrNothing) {
    resetGame();
    int moves = 0;
    for (Uint32 now = 0; now < 400; now += 2) {
        setBoard(BoardPicture(BOARD_ROWS, "++++++"));
        setLocks({"#.#.##", ".#.#..", "#.#.##", ".#.#..", "#.#.##", ".#.#..", "#.#.##", ".#.#..",
                  "#.#.##"});
        const BoardPicture before = lockPicture();
        const int locksBefore = lockCount();
        srand(now / 2);
        const int toColumn = rand() % 5, toRow = rand() % 9;
        const int fromColumn = rand() % 5, fromRow = rand() % 9;
        const bool shouldMove = game.lockedCells[toColumn][toRow] == 0 &&
                               game.lockedCells[fromColumn][fromRow] == 1;

        setVirtualTime(now);
        shuffleLock(platformTicks() / 2);
        BoardPicture expected = before;
        if (shouldMove) {
            expected[toRow][toColumn] = '#';
            expected[fromRow][fromColumn] = '.';
            ++moves;
        }
        EXPECT_EQ(lockPicture(), expected) << "at " << now;
        EXPECT_EQ(lockCount(), locksBefore);
    }
    EXPECT_GT(moves, 0);
}

TEST(ShuffleLock, ChangesNothingWhenEveryDestinationIsTakenOrNoSourceLocked) {
    resetGame();
    setBoard(BoardPicture(BOARD_ROWS, "++++++"));
    for (const char* row : {"#####.", "......"}) {
        setLocks(BoardPicture(BOARD_ROWS, row));
        for (Uint32 now = 0; now < 200; now += 7) {
            setVirtualTime(now);
            shuffleLock(platformTicks() / 2);
        }
        EXPECT_EQ(lockPicture(), BoardPicture(BOARD_ROWS, row));
    }
}

}  // namespace
