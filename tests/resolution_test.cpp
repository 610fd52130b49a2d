// What a closed circuit pays: removal, bulbs, points, energy and records.

#include <gtest/gtest.h>

#include "board/resolution.h"
#include "board/tracing.h"
#include "board_picture.h"
#include "core/game_state.h"
#include "core/record_index.h"
#include "gfx/board_renderer.h"
#include "modes/board_animations.h"
#include "platform/virtual_platform.h"
#include "test_support.h"

namespace {

class Resolution : public ::testing::Test {
protected:
    void SetUp() override { freshState(); }

    // A Classic stage at level 1 with every plug live and no bulb lit.
    void freshState() {
        resetGame();
        game.gameMode = MODE_CLASSIC;
        game.level = 1;
        game.bulbsToGo = 10;
        game.energy = 10;
        fillRows(game.rowPowered, 1);
        fillRows(game.plugEnabled, 1);
    }

    // Lays the board, traces it and draws it once, as the play loop does
    // before it resolves.
    void close(const BoardPicture& picture) {
        setBoard(picture);
        retrace();
        drawBoard(0);
        ASSERT_EQ(game.circuitPending, 1);
    }

    int32_t record(int which) const { return game.highScores[game.gameMode][which]; }
};

// Plug row 0 runs straight along the top and turns down the last column,
// which passes the bulbs of rows 0 to n - 1.
BoardPicture topRowAndBulbs(int bulbs) {
    BoardPicture picture = UNJOINED;
    picture[0] = "------";
    if (bulbs > 1) {
        picture[0][5] = 'T';
        for (int row = 1; row < bulbs - 1; ++row) picture[row][5] = '>';
        picture[bulbs - 1][5] = 'L';
    }
    return picture;
}

TEST_F(Resolution, ASingleRowOfStraights) {
    BoardPicture picture = UNJOINED;
    picture[4] = "------";
    close(picture);
    resolveCircuits();
    EXPECT_EQ(game.score, 6);
    EXPECT_EQ(game.bulbsToGo, 9);
    EXPECT_EQ(game.energy, 10);
    EXPECT_EQ(game.bulbLit[4], 1);
    EXPECT_EQ(game.plugEnabled[4], 1);
    EXPECT_EQ(game.circuitPending, 0);
    EXPECT_EQ(record(REC_MOST_BULBS), 1);
    EXPECT_EQ(record(REC_LONGEST_LINK), 6);
    EXPECT_EQ(record(REC_BEST_COMBO), 6);
    EXPECT_EQ(record(REC_BEST_SCORE), 6);
    // Rows 0 to 3 fell one row and a new top row dropped in.
    EXPECT_EQ(withAnyTileAllowed(boardPicture(), {"******", "rrrrrr", "rrrrrr", "rrrrrr",
                                                  "rrrrrr", "rrrrrr", "rrrrrr", "rrrrrr",
                                                  "rrrrrr"}),
              BoardPicture({"******", "rrrrrr", "rrrrrr", "rrrrrr", "rrrrrr", "rrrrrr",
                            "rrrrrr", "rrrrrr", "rrrrrr"}));
    // The closed frame, the frame with holes, and two settle passes.
    EXPECT_EQ(virtualFrameCount(), 4u);
}

TEST_F(Resolution, PaysByBulbsLitAtOnce) {
    // Energy by the number of bulbs: 0-2 none, 3-5 one, 6-8 two, 9 three.
    const int energyGain[10] = {0, 0, 0, 1, 1, 1, 2, 2, 2, 3};
    for (int bulbs = 1; bulbs <= BOARD_ROWS; ++bulbs) {
        SCOPED_TRACE(testing::Message() << bulbs << " bulbs");
        freshState();
        game.bulbsToGo = 20;
        close(topRowAndBulbs(bulbs));
        resolveCircuits();
        const int cleared = 5 + bulbs;
        const int combo = cleared * bulbs * (bulbs == 9 ? 2 : 1);
        EXPECT_EQ(game.score, combo + (bulbs == 9 ? 30 : 0));
        EXPECT_EQ(game.energy, 10 + energyGain[bulbs]);
        EXPECT_EQ(game.bulbsToGo, 20 - bulbs - (bulbs == 9 ? 3 : 0));
        EXPECT_EQ(record(REC_MOST_BULBS), bulbs);
        EXPECT_EQ(record(REC_LONGEST_LINK), cleared);
        EXPECT_EQ(record(REC_BEST_COMBO), combo);
        int lit = 0;
        for (int32_t bulb : game.bulbLit) lit += bulb;
        EXPECT_EQ(lit, bulbs == 9 ? 0 : bulbs);
    }
}

TEST_F(Resolution, AllNineNeverTakesBulbsToGoBelowZeroNorEnergyAboveFull) {
    game.bulbsToGo = 5;
    game.energy = 26;
    close(topRowAndBulbs(9));
    resolveCircuits();
    EXPECT_EQ(game.bulbsToGo, 0);
    EXPECT_EQ(game.energy, 27);
    // The closed frame, the holes, the all-nine frame, then nine settle
    // passes: the emptied last column fills from the top one row per pass.
    EXPECT_EQ(virtualFrameCount(), 3u + 9u);
}

TEST_F(Resolution, EnergyIsCappedAtFull) {
    game.energy = 26;
    close(topRowAndBulbs(6));
    resolveCircuits();
    EXPECT_EQ(game.energy, 27);
}

TEST_F(Resolution, BulbsToGoStopsAtZero) {
    game.bulbsToGo = 1;
    close(topRowAndBulbs(3));
    resolveCircuits();
    EXPECT_EQ(game.bulbsToGo, 0);
}

// Above level 25 and in Gambit a plug rests after lighting its bulb; all nine
// lit at once would rest every plug, so that step switches them all back on,
// or no circuit could close again in the stage.
TEST_F(Resolution, PlugsRestAfterLightingOnlyInTheHardestSettings) {
    struct Case {
        int mode, level;
        int32_t plugAfterOneBulb;
    };
    for (const Case c : {Case{MODE_CLASSIC, 25, 1}, Case{MODE_CLASSIC, 26, 0},
                         Case{MODE_GAMBIT, 1, 0}, Case{MODE_ARCADE, 26, 0}}) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " level " << c.level);
        for (int bulbs : {1, 9}) {
            freshState();
            game.gameMode = c.mode;
            game.level = c.level;
            close(topRowAndBulbs(bulbs));
            resolveCircuits();
            if (bulbs == 1) {
                EXPECT_EQ(game.plugEnabled[0], c.plugAfterOneBulb);
                continue;
            }
            for (int row = 0; row < BOARD_ROWS; ++row) {
                EXPECT_EQ(game.plugEnabled[row], 1) << "row " << row;
                EXPECT_EQ(game.bulbLit[row], 0) << "row " << row;
            }
            // And a circuit can close again.
            BoardPicture picture = UNJOINED;
            picture[2] = "------";
            setBoard(picture);
            retrace();
            EXPECT_EQ(linkPicture()[2], "XXXXXX");
        }
    }
}

TEST_F(Resolution, EveryBulbNotLitNowGoesOutAndItsPlugComesBackOn) {
    // Bulb 3 feeds a network that also runs through the edge cell of row 4,
    // whose bulb is still lit from the last circuit.
    BoardPicture picture = UNJOINED;
    picture[4] = "-----^";
    game.bulbLit[4] = 1;
    game.bulbLit[7] = 1;
    game.plugEnabled[7] = 0;
    close(picture);
    resolveCircuits();
    for (int row = 0; row < BOARD_ROWS; ++row) {
        EXPECT_EQ(game.bulbLit[row], row == 3 ? 1 : 0) << "row " << row;
        EXPECT_EQ(game.plugEnabled[row], 1) << "row " << row;
    }
    EXPECT_EQ(game.score, 7 * 1);  // row 4 and (5,3); one bulb
}

TEST_F(Resolution, AClosedEdgeCellClosedToTheBulbLightsNothing) {
    // (5,4) joins row 4 to bulb 3 but is itself closed on the right.
    BoardPicture picture = UNJOINED;
    picture[4] = "-----J";
    close(picture);
    resolveCircuits();
    EXPECT_EQ(game.bulbLit[3], 1);
    EXPECT_EQ(game.bulbLit[4], 0);
    EXPECT_EQ(record(REC_LONGEST_LINK), 7);
    EXPECT_EQ(game.score, 7);
}

TEST_F(Resolution, WithNothingClosedAnyMoreItOnlyResetsTheBulbs) {
    BoardPicture picture = UNJOINED;
    picture[4] = "------";
    close(picture);
    game.board[2][4] = 2;  // the circuit broke after the frame that showed it
    retrace();
    game.bulbLit[1] = 1;
    game.plugEnabled[1] = 0;
    game.score = 50;
    resolveCircuits();
    EXPECT_EQ(game.score, 50);
    EXPECT_EQ(game.bulbsToGo, 10);
    EXPECT_EQ(game.circuitPending, 0);
    EXPECT_EQ(game.bulbLit[1], 0);
    EXPECT_EQ(game.plugEnabled[1], 1);
    BoardPicture unchanged = picture;
    unchanged[4][2] = '|';
    EXPECT_EQ(boardPicture(), unchanged);
    // The closed frame, the frame with holes and one settle pass.
    EXPECT_EQ(virtualFrameCount(), 3u);
    EXPECT_EQ(record(REC_LONGEST_LINK), 0);
}

TEST_F(Resolution, ARemovedTileTakesItsLock) {
    BoardPicture picture = UNJOINED;
    picture[4] = "------";
    setLocks({"......", "......", "......", "#.....", "..#...", "......", "......", "......",
              "......"});
    close(picture);
    resolveCircuits();
    // The lock at (0,3) fell with its tile; the one removed at (2,4) is gone.
    EXPECT_EQ(lockPicture(), BoardPicture({"......", "......", "......", "......", "#.....",
                                           "......", "......", "......", "......"}));
}

TEST(ResolutionScan, RemovesExactlyTheClosedCellsAndCountsTheBulbs) {
    resetGame();
    fillRows(game.rowPowered, 1);
    fillRows(game.plugEnabled, 1);
    BoardPicture picture = UNJOINED;
    picture[0] = "-----T";
    picture[1] = "rrrrrL";
    setBoard(picture);
    retrace();
    const ClosedCircuitTally tally = removeClosedCircuits();
    EXPECT_EQ(tally.newlyLit, 2);
    EXPECT_EQ(tally.cleared, 7);
    EXPECT_EQ(boardPicture()[0], "......");
    EXPECT_EQ(boardPicture()[1], "rrrrr.");
    EXPECT_EQ(linkPicture()[0], "......");
}

}  // namespace
