// Dealing a stage and the fall and refill after a removal, on the virtual
// clock so that every deal can be replayed from its seed.

#include <gtest/gtest.h>

#include <cstdlib>

#include "board/stage_setup.h"
#include "board/tracing.h"
#include "board_picture.h"
#include "core/game_state.h"
#include "core/random.h"
#include "modes/board_animations.h"
#include "platform/virtual_platform.h"
#include "test_support.h"

namespace {

// Leaves something in every array a deal must reset.
void dirtyEverything() {
    // Every cell is filled and locked first, so a cell the deal skips shows up as a '+' or a lock
    // where the expected picture has another tile, an empty cell or no lock.
    setBoard(BoardPicture(BOARD_ROWS, "++++++"));
    setLocks(BoardPicture(BOARD_ROWS, "######"));
    // Each row array gets the opposite of what a low-level deal must leave, which is 1 for power
    // and plugs and 0 for bulbs, so a forgotten reset cannot pass by luck.
    fillRows(game.rowPowered, 0);
    fillRows(game.plugEnabled, 0);
    fillRows(game.bulbLit, 1);
    for (auto* cells : {&game.plugLinked, &game.bulbLinked, &game.plugVisited, &game.bulbVisited})
        for (auto& column : *cells)
            for (int32_t& flag : column) flag = 1;
}

// The order matters: resetGame puts the clock back to 0 and wipes the state, so the dirt and the
// time have to come after it. With now at 4321 the deal is seeded with 2160, the integer half.
void deal(int mode, int level, Uint32 now, int emptyRows) {
    resetGame();
    game.gameMode = mode;
    game.level = level;
    dirtyEverything();
    setVirtualTime(now);
    setupStage(emptyRows, platformTicks() / 2);
}

// Taking the array by reference keeps both dimensions in the type, so an array of another shape
// does not compile.
bool anyFlagSet(const int32_t (&cells)[BOARD_COLUMNS][BOARD_ROWS]) {
    for (const auto& column : cells)
        for (int32_t flag : column)
            if (flag != 0) return true;
    return false;
}

// The deal is the generator seeded with half the tick count, read column by
// column from the first dealt row down, then pairs of lock draws.
TEST(Dealing, ReplaysTheGeneratorFromHalfTheTickCount) {
    struct Case {
        int mode, level, emptyRows;
    };
    // Classic and Gambit deal all nine rows, 54 tile draws each, while Arcade starts at row 6 and
    // draws 18. The level 10 Classic case also goes through ten lock placements.
    for (const Case c : {Case{MODE_CLASSIC, 10, 0}, Case{MODE_GAMBIT, 7, 0},
                         Case{MODE_ARCADE, 10, 6}}) {
        deal(c.mode, c.level, 4321, c.emptyRows);
        // Drawn straight after the deal and compared with rand() at the end of the replay. One
        // draw too many or too few in the deal would put the two sequences out of step.
        const int drawAfterDeal = nextRandom();  // the game's own next number
        srand(4321 / 2);
        BoardPicture tiles(BOARD_ROWS, "......");
        BoardPicture locks(BOARD_ROWS, "......");
        // Columns are the outer loop because the draw order is part of what is tested; going row
        // by row would use the same numbers in other cells. The remainder plus 1 gives kinds 1 to
        // 11, so entry 0 of the symbols is never dealt.
        for (int column = 0; column < BOARD_COLUMNS; ++column)
            for (int row = c.emptyRows; row < BOARD_ROWS; ++row)
                tiles[row][column] = KIND_SYMBOLS[rand() % 11 + 1];
        // A pair that hits a locked cell still uses up two numbers but does not count as placed,
        // so the number of draws can exceed twice the target. In Arcade the target is 0 and
        // nothing is drawn.
        for (int placed = 0; placed < lockTarget();) {
            // The remainder of 5 gives columns 0 to 4, which is why the sixth column never gets a
            // lock.
            const int column = rand() % 5;
            const int row = rand() % 9;
            if (locks[row][column] == '.') {
                locks[row][column] = '#';
                ++placed;
            }
        }
        EXPECT_EQ(boardPicture(), tiles) << "mode " << c.mode;
        EXPECT_EQ(lockPicture(), locks) << "mode " << c.mode;
        EXPECT_EQ(drawAfterDeal, rand()) << "mode " << c.mode << ": no draw more, none less";
    }
}

TEST(Dealing, ArcadeLeavesTheTopSixRowsEmptyAndClassicNone) {
    deal(MODE_ARCADE, 3, 99, 6);
    const BoardPicture arcade = boardPicture();
    for (int row = 0; row < BOARD_ROWS; ++row)
        EXPECT_EQ(arcade[row].find('.') != std::string::npos, row < 6) << arcade[row];
    // The loop above is content with a single gap in a row, so the first and last of the six rows
    // are also compared whole.
    EXPECT_EQ(arcade[0], "......");
    EXPECT_EQ(arcade[5], "......");

    deal(MODE_CLASSIC, 3, 99, 0);
    for (const std::string& row : boardPicture()) EXPECT_EQ(row.find('.'), std::string::npos);
}

TEST(Dealing, LockCountsGrowWithTheLevelAndNeverReachTheLastColumn) {
    struct Case {
        int mode, level, locks;
    };
    // The Classic counts follow 2 * (level - 5), held between 0 and 10: level 5 gives 0, level 7
    // gives 4, level 10 gives 10 and level 40 still 10. Arcade has no locks at any level listed.
    const Case cases[] = {
        {MODE_CLASSIC, 1, 0},  {MODE_CLASSIC, 4, 0},  {MODE_CLASSIC, 5, 0},
        {MODE_CLASSIC, 6, 2},  {MODE_CLASSIC, 7, 4},  {MODE_CLASSIC, 9, 8},
        {MODE_CLASSIC, 10, 10}, {MODE_CLASSIC, 11, 10}, {MODE_CLASSIC, 40, 10},
        {MODE_GAMBIT, 1, 0},   {MODE_GAMBIT, 8, 6},   {MODE_ARCADE, 10, 0},
        {MODE_ARCADE, 30, 0},
    };
    for (const Case& c : cases) {
        // Three times give the seeds 0, 617 and 388888. The count must come out the same for each,
        // however often the draws hit a cell that is already locked.
        for (Uint32 now : {0u, 1234u, 777777u}) {
            deal(c.mode, c.level, now, c.mode == MODE_ARCADE ? 6 : 0);
            EXPECT_EQ(lockTarget(), c.locks) << "mode " << c.mode << " level " << c.level;
            EXPECT_EQ(lockCount(), c.locks) << "mode " << c.mode << " level " << c.level;
            for (int row = 0; row < BOARD_ROWS; ++row) EXPECT_EQ(game.lockedCells[5][row], 0);
        }
    }
}

TEST(Dealing, ResetsTheRowsAndPreLightsBulbsAboveLevelFifteen) {
    struct Case {
        int mode, level;
        const char* lit;  // row by row
    };
    // From level 16 on, the lit rows alternate and the parity of the level picks them: 16 and 40
    // light rows 0, 2, 4, 6 and 8, and 17 lights rows 1, 3, 5 and 7.
    const Case cases[] = {
        {MODE_CLASSIC, 1, "000000000"},  {MODE_CLASSIC, 15, "000000000"},
        {MODE_CLASSIC, 16, "101010101"}, {MODE_CLASSIC, 17, "010101010"},
        {MODE_CLASSIC, 40, "101010101"}, {MODE_ARCADE, 16, "101010101"},
        {MODE_ARCADE, 17, "010101010"},
    };
    for (const Case& c : cases) {
        deal(c.mode, c.level, 50, c.mode == MODE_ARCADE ? 6 : 0);
        for (int row = 0; row < BOARD_ROWS; ++row) {
            EXPECT_EQ(game.bulbLit[row], c.lit[row] - '0') << "level " << c.level << " row " << row;
            EXPECT_EQ(game.rowPowered[row], 1);
            EXPECT_EQ(game.plugEnabled[row], 1);
        }
        // The caller traces next: the deal leaves every link and visit clear.
        EXPECT_FALSE(anyFlagSet(game.plugLinked));
        EXPECT_FALSE(anyFlagSet(game.bulbLinked));
        EXPECT_FALSE(anyFlagSet(game.plugVisited));
        EXPECT_FALSE(anyFlagSet(game.bulbVisited));
    }
}

// --- gravity and refill ---------------------------------------------------------

struct SettleCase {
    const char* name;
    int mode;
    BoardPicture before;
    BoardPicture after;  // '*': a new tile dropped in at the top
    // Frames drawn until the board rests, counting a last pass in which nothing falls any more.
    // The Arcade 'L' goes from row 2 to row 7 in five passes and the sixth ends it; a settled
    // board still takes one.
    uint32_t passes;
};

// Each column is drawn with its own symbols so that the fall can be followed.
const SettleCase SETTLE_CASES[] = {
    {"classic, hole at the bottom of one column",
     MODE_CLASSIC,
     {"++L+++", "++-+++", "++7+++", "++|+++", "++T+++", "++^+++", "++>+++", "++<+++", "++.+++"},
     {"++*+++", "++L+++", "++-+++", "++7+++", "++|+++", "++T+++", "++^+++", "++>+++", "++<+++"},
     2},
    {"classic, hole at the top is refilled at once",
     MODE_CLASSIC,
     {"+.++++", "++++++", "++++++", "++++++", "++++++", "++++++", "++++++", "++++++", "++++++"},
     {"+*++++", "++++++", "++++++", "++++++", "++++++", "++++++", "++++++", "++++++", "++++++"},
     1},
    {"classic, a hole three high takes three passes and one to refill",
     MODE_CLASSIC,
     {"+L++++", "+-++++", "+7++++", "+|++++", "+.++++", "+.++++", "+.++++", "+T++++", "+^++++"},
     {"+*++++", "+*++++", "+*++++", "+L++++", "+-++++", "+7++++", "+|++++", "+T++++", "+^++++"},
     4},
    {"arcade, tiles fall to rest and nothing drops in",
     MODE_ARCADE,
     {"......", "......", "...L..", "......", "......", "......", "+++.++", "+++.++", "+++-++"},
     {"......", "......", "......", "......", "......", "......", "+++.++", "+++L++", "+++-++"},
     6},
    {"arcade, a settled board moves nothing",
     MODE_ARCADE,
     {"......", "......", "......", "......", "......", "......", "+.....", "+.|...", "+.|..L"},
     {"......", "......", "......", "......", "......", "......", "+.....", "+.|...", "+.|..L"},
     1},
};

TEST(Settling, TilesFallOneRowPerDrawnPassAndTheTopIsRefilled) {
    for (const SettleCase& c : SETTLE_CASES) {
        SCOPED_TRACE(c.name);
        resetGame();
        game.gameMode = c.mode;
        setBoard(c.before);
        settleBoard();
        // Refilled tiles are random, so cells marked '*' in the expected picture accept whatever
        // tile has dropped in, while the other cells must match exactly.
        EXPECT_EQ(withAnyTileAllowed(boardPicture(), c.after), c.after);
        EXPECT_EQ(virtualFrameCount(), c.passes);
        // Every pass, the last included, waits 50 ms after its frame.
        EXPECT_GE(virtualNow(), 50 * c.passes);
        // The slack of 2 ms a pass leaves room for small clock steps but not for another 50 ms
        // wait: four passes must end between 200 and 208 ms.
        EXPECT_LE(virtualNow(), 52 * c.passes);
    }
}

TEST(Settling, LocksTravelWithTheirTiles) {
    resetGame();
    game.gameMode = MODE_CLASSIC;
    setBoard({"+L++++", "+-++++", "+7++++", "+|++++", "+.++++", "+.++++", "+T++++", "+^++++",
              "++++++"});
    // The lock in row 1 sits above the two holes in rows 4 and 5, so it falls with its tile to row
    // 3. The one in row 6 lies below them and must stay.
    setLocks({"......", ".#....", "......", "......", "......", "......", ".#....", "......",
              "......"});
    settleBoard();
    EXPECT_EQ(lockPicture(), BoardPicture({"......", "......", "......", ".#....", "......",
                                           "......", ".#....", "......", "......"}));
}

TEST(Settling, RefillDrawsOnePerEmptyTopCellLeftToRightWithoutReseeding) {
    resetGame();
    game.gameMode = MODE_GAMBIT;
    // The holes in columns 1 and 4 are equally deep, so both top cells come free in the same pass
    // and the order of the two draws is decided by column alone.
    setBoard({"++++++", "++++++", "++++++", "++++++", "++++++", "++++++", "++++++", "++++++",
              "+.++.+"});
    srand(31);
    const TileType first = rand() % 11 + 1;
    const TileType second = rand() % 11 + 1;
    // The two draws above have moved the sequence on, so it is restarted for settleBoard to begin
    // at the same first number. A reseed inside settleBoard would break the match.
    seedRandom(31);
    settleBoard();
    EXPECT_EQ(game.board[1][0], first);
    EXPECT_EQ(game.board[4][0], second);
}

TEST(Settling, TracesTheSettledBoardOnceAtTheEnd) {
    resetGame();
    game.gameMode = MODE_ARCADE;
    // No deal runs here, so the test sets the power and plug rows itself, to the 1 that a deal
    // would leave in them.
    fillRows(game.rowPowered, 1);
    fillRows(game.plugEnabled, 1);
    // The straight drops into the gap of row 8 and closes it; the links
    // left from before are stale.
    setBoard({"......", "......", "......", "......", "......", "......", "..-...", "......",
              "--.---"});
    // These flags mark the cell the straight falls out of. If the final trace did not clear them,
    // row 6 would show a link beside the closed row 8.
    game.plugLinked[2][6] = game.bulbLinked[2][6] = 1;
    settleBoard();
    EXPECT_EQ(linkPicture(), BoardPicture({"......", "......", "......", "......", "......",
                                           "......", "......", "......", "XXXXXX"}));
}

}  // namespace
