// Classic and Gambit played in-process on the virtual clock: the cursor and
// its shared repeat gate, rotations, energy and row power, the hazards by
// level, stage clear, game over, quitting, and where the music starts and
// stops.

#include <gtest/gtest.h>

#include <memory>

#include "board/tiles.h"
#include "board/tracing.h"
#include "board_picture.h"
#include "core/game_state.h"
#include "gfx/sprites.h"
#include "modes/board_game.h"
#include "platform/virtual_platform.h"
#include "scenario_support.h"
#include "sound/sound.h"
#include "test_support.h"

namespace {


// Vertical straights everywhere: nothing reaches a plug or a bulb, so no
// circuit can close and the energy only drains.
const BoardPicture QUIET_BOARD(BOARD_ROWS, "||||||");

// The tests here follow one pattern: put `game` into a starting state, schedule board changes, key
// holds and snapshots on the timeline, then let playBoardGame run to its end and check what was
// recorded. That call returns only when the game is over, so whatever should happen during play
// must be scheduled before it. Times are in virtual milliseconds.
class BoardGame : public ::testing::Test {
protected:
    void SetUp() override {
        // Destroys the old timeline before the new one is built. Assignment alone would build the
        // new one first and run the old one's destructor after it, which matters because tests
        // with several cases call SetUp again.
        timeline.reset();
        timeline = std::make_unique<Timeline>();
        resetGame();
        useTestScreen();
        useTestSound();
        // Set after resetGame, so that the reset cannot overwrite them.
        game.level = 1;
        game.musicOn = 1;
    }

    // Replaces the dealt board once the stage has started, before the first
    // frame is drawn: the stage start and the first pass read the clock six
    // times, and a resolution could come no earlier than the second pass.
    void dealQuietBoardAfterStart(const BoardPicture& picture = QUIET_BOARD) {
        // The picture is captured by value because the callback runs during play, after this
        // function has returned.
        timeline->at(5, [picture] {
            setBoard(picture);
            retrace();
            // Drops a circuit still pending from the dealt board, which has just been replaced.
            game.circuitPending = 0;
        });
    }

    // Plays until the player quits at quitAt.
    void play(int mode, Uint32 quitAt) {
        // Bounds a game that fails to end, a minute of virtual time after the quit was due.
        timeline->giveUpAt(quitAt + 60000);
        game.gameMode = mode;
        // The repeat gate opens about every 96 to 110 ms, so a hold of 400 ms spans several
        // openings and the quit cannot fall between two of them.
        holdKey(SDLK_ESCAPE, quitAt, quitAt + 400);
        playBoardGame();
    }

    // The board is indexed by column and then row, while a BoardPicture is a list of rows.
    int cursorKind(const GameState& s) const { return s.board[s.cursorColumn][s.cursorRow]; }

    std::unique_ptr<Timeline> timeline;
};

// The cursor starts in column 0 of six, so five moves bring it to column 5. The key stays down for
// 2000 ms, time for many more openings, which also shows that the cursor stops at the edge and
// does not wrap.
TEST_F(BoardGame, AHeldKeyMovesTheCursorOneCellPerGateOpening) {
    dealQuietBoardAfterStart();
    std::vector<Uint32> moves;
    int lastColumn = 0;
    // Runs at each clock read during play, so a move is logged at the first read that sees the new
    // column.
    timeline->everyRead([&](Uint32 now) {
        if (game.cursorColumn != lastColumn) moves.push_back(now);
        lastColumn = game.cursorColumn;
    });
    holdKey(SDLK_RIGHT, 0, 2000);
    play(MODE_CLASSIC, 2100);
    ASSERT_EQ(moves.size(), 5u);
    EXPECT_EQ(game.cursorColumn, 5);
    for (size_t i = 1; i < moves.size(); ++i) {
        EXPECT_GE(moves[i] - moves[i - 1], 96u);
        EXPECT_LE(moves[i] - moves[i - 1], 110u);
    }
}

// Row 8 is the bottom row, so down can do nothing. Going from column 1 to 5 takes four moves, at
// least 4 * 96 = 384 of the 400 ms held, so a refused down key that used up even one opening would
// leave the cursor short.
TEST_F(BoardGame, AKeyThatCannotActLetsTheNextOneAct) {
    dealQuietBoardAfterStart();
    game.cursorRow = 8;
    game.cursorColumn = 1;
    holdKey(SDLK_DOWN, 0, 400);
    holdKey(SDLK_RIGHT, 0, 400);
    play(MODE_CLASSIC, 1000);
    EXPECT_EQ(game.cursorRow, 8);
    EXPECT_EQ(game.cursorColumn, 5);
}

// Both keys are down from the start, and down wins each opening for as long as it can still move:
// rows 6, 7 and 8. The quit then gets the fourth opening, at 384 ms or a little later, while
// escape is still held, and the game ends between 884 and 960 ms.
TEST_F(BoardGame, DownWithQuitWalksToTheBottomRowBeforeQuitting) {
    dealQuietBoardAfterStart();
    game.cursorRow = 5;
    holdKey(SDLK_DOWN, 0, 5000);
    play(MODE_CLASSIC, 0);
    EXPECT_EQ(game.cursorRow, 8);
    // Three moves, then the quit at the fourth opening and its half second.
    EXPECT_GE(virtualNow(), 4 * 96u + 500u);
    EXPECT_LE(virtualNow(), 4 * 110u + 520u);
}

// One rotation key, the vertical offset of its frames in the rotation sheet, and the function that
// gives the kind the tile should end up as.
struct RotationCase {
    SDLKey key;
    int rotationBand;
    TileType (*turn)(TileType);
};

// The snapshot at 200 falls while the turning tile is on show and still finds the old kind on the
// board. The one at 600 finds the new kind, so the board changes only after the animation.
TEST_F(BoardGame, ARotationPlaysItsCueShowsTheTurningTileAndTurnsIt) {
    for (RotationCase c : {RotationCase{SDLK_SPACE, ROT_BAND_CW, rotateKindCW},
                           RotationCase{SDLK_RETURN, ROT_BAND_CCW, rotateKindCCW}}) {
        SetUp();
        game.cursorColumn = 2;
        game.cursorRow = 3;
        timeline->at(5, [] {
            setBoard(BoardPicture(BOARD_ROWS, "||L|||"));
            retrace();
        });
        SDL_Color shown = {}, expected = {};
        timeline->at(200, [&] {
            // Inside the 150 ms the turning tile is on show.
            shown = pixelAt(virtualLastFrame(), BOARD_X + 2 * CELL_PITCH + 12,
                            BOARD_Y + 3 * CELL_PITCH + 12);
            // The sheet has one frame per kind side by side, with kind 1 at x = 0. The point 17
            // pixels into the frame is compared with the one 12 pixels into the cell, so the frame
            // must be drawn 5 pixels up and left of the cell.
            expected = pixelAt(game.imgRotate, ROT_FRAME_SIZE * (kindOfSymbol('L') - 1) + 17,
                               c.rotationBand + 17);
        });
        timeline->snapshotAt(200);
        timeline->snapshotAt(600);
        holdKey(c.key, 100, 200);
        play(MODE_CLASSIC, 700);
        EXPECT_EQ(timeline->snapshot(0).cue, game.sndRotate);
        EXPECT_EQ(cursorKind(timeline->snapshot(0).state), kindOfSymbol('L'));
        EXPECT_EQ(cursorKind(timeline->snapshot(1).state), c.turn(kindOfSymbol('L')));
        EXPECT_EQ(shown.r, expected.r);
        EXPECT_EQ(shown.g, expected.g);
        EXPECT_EQ(shown.b, expected.b);
    }
}

// No turn can start before 100, so the first one's 150 ms end at 250 or later, when both keys are
// already up. The second turn must therefore come from the same reading of the keys. At 350 only
// the clockwise turn is done, and by 700 the other has undone it.
TEST_F(BoardGame, BothRotationKeysTurnTheTileTwiceInOnePass) {
    game.cursorColumn = 1;
    dealQuietBoardAfterStart(BoardPicture(BOARD_ROWS, "|r||||"));
    timeline->snapshotAt(350);
    timeline->snapshotAt(700);
    holdKey(SDLK_SPACE, 100, 200);
    holdKey(SDLK_RETURN, 100, 200);
    play(MODE_CLASSIC, 800);
    EXPECT_EQ(cursorKind(timeline->snapshot(0).state), rotateKindCW(kindOfSymbol('r')));
    EXPECT_EQ(cursorKind(timeline->snapshot(1).state), kindOfSymbol('r'));
}

TEST_F(BoardGame, ALockedCellRefusesBothKeysButPauseAndScoresStillOpen) {
    dealQuietBoardAfterStart(BoardPicture(BOARD_ROWS, "r|||||"));
    // Locked one step after the board is replaced, once the stage start can no longer change the
    // locks.
    timeline->at(6, [] { game.lockedCells[0][0] = 1; });
    SDL_Color scoreBoardShown = {}, pauseShown = {};
    // Each screen is sampled between its opening and its closing: the score board between 600 and
    // 1000, the pause between 1500 and 2000.
    timeline->at(900, [&] { scoreBoardShown = pixelAt(virtualLastFrame(), 300, 120); });
    timeline->at(1900, [&] { pauseShown = pixelAt(virtualLastFrame(), 131 + 64, 88 + 40); });
    holdKey(SDLK_SPACE, 100, 400);
    holdKey(SDLK_RETURN, 100, 400);
    holdKey(SDLK_LSHIFT, 600, 700);    // opens the score board
    holdKey(SDLK_SPACE, 1000, 1300);   // closes it
    holdJoyButton(8, 1500, 1600);      // Start: pause
    holdJoyButton(8, 2000, 2130);      // and back
    play(MODE_CLASSIC, 2600);
    EXPECT_EQ(game.board[0][0], kindOfSymbol('r'));
    SDL_Color board = pixelAt(game.imgScoreBoard, 300, 120);
    EXPECT_EQ(scoreBoardShown.r, board.r);
    EXPECT_EQ(scoreBoardShown.g, board.g);
    SDL_Color banner = pixelAt(game.imgBanners, BANNER_PAUSED + 64, 40);
    EXPECT_EQ(pauseShown.r, banner.r);
    EXPECT_EQ(pauseShown.b, banner.b);
}

// Snapshots fall in the middle of each 3500 ms span, so a few milliseconds of drift cannot change
// the expected unit. Energy goes from 27 at the first to 15 at the last.
TEST_F(BoardGame, EnergyDrainsAUnitEvery3500MsAndRowsLosePowerFromTheTop) {
    dealQuietBoardAfterStart();
    for (Uint32 k = 0; k <= 12; ++k) timeline->snapshotAt(1750 + 3500 * k);
    play(MODE_CLASSIC, 1750 + 3500 * 12 + 100);
    for (const Snapshot& s : timeline->snapshots()) {
        int expectedEnergy = 27 - int((s.t - 1750) / 3500);
        EXPECT_EQ(s.state.energy, expectedEnergy) << "at " << s.t;
        // A row needs three units for each row below it. Row 0 needs 24 and goes dark at 23, row 1
        // needs 21 and goes dark at 20, and row 8 needs none.
        for (int row = 0; row < BOARD_ROWS; ++row)
            EXPECT_EQ(s.state.rowPowered[row], 3 * (8 - row) <= expectedEnergy ? 1 : 0)
                << "row " << row << " at energy " << expectedEnergy;
    }
}

// The two snapshots rule out both wrong outcomes. Had the drain run on behind the screen, four
// units would be gone by 14000. Had it started afresh on closing, the first unit would go only
// after 15500 and the energy would still be 27 at 14000.
TEST_F(BoardGame, PauseAndScoreBoardKeepTheDrainWhereItStood) {
    struct Case {
        const char* what;
        std::function<void()> open, close;
    };
    const Case cases[] = {
        {"pause", [] { holdJoyButton(8, 2000, 2100); }, [] { holdJoyButton(8, 12000, 12130); }},
        {"score board", [] { holdKey(SDLK_LSHIFT, 2000, 2100); },
         [] { holdKey(SDLK_LSHIFT, 12000, 12130); }},
    };
    for (const Case& c : cases) {
        SetUp();
        timeline->at(5, [] {
            setBoard(QUIET_BOARD);
            retrace();
        });
        // These only schedule the presses, so they have to come before play.
        c.open();
        c.close();
        // About 2000 ms had run before the screen opened, so 1500 ms are left
        // once it closes, somewhere after 12000.
        timeline->snapshotAt(13300);
        timeline->snapshotAt(14000);
        play(MODE_CLASSIC, 14100);
        EXPECT_EQ(timeline->snapshot(0).state.energy, 27) << c.what;
        EXPECT_EQ(timeline->snapshot(1).state.energy, 26) << c.what;
    }
}

// Level, record and cue have already changed while the banner is up, and the music is silent until
// the next stage. Energy is first lowered to 10 so that the refill to 27 shows. The 11 bulbs of
// level 2 and the 49 of level 40 both equal the level plus 9.
TEST_F(BoardGame, AClearedStageRaisesTheLevelAndDealsAFreshStage) {
    dealQuietBoardAfterStart();
    timeline->at(6, [] {
        game.bulbsToGo = 0;
        game.energy = 10;
    });
    timeline->snapshotAt(1500);  // during the banner
    timeline->snapshotAt(4500);  // the next stage
    play(MODE_CLASSIC, 4600);
    const Snapshot& banner = timeline->snapshot(0);
    EXPECT_EQ(banner.state.level, 2);
    EXPECT_EQ(banner.state.highScores[MODE_CLASSIC][REC_BEST_LEVEL], 2);
    EXPECT_EQ(banner.cue, game.sndWin);
    EXPECT_FALSE(banner.musicPlaying);
    const Snapshot& next = timeline->snapshot(1);
    EXPECT_EQ(next.state.level, 2);
    EXPECT_EQ(next.state.bulbsToGo, 11);
    EXPECT_EQ(next.state.energy, 27);
    EXPECT_TRUE(next.musicPlaying);
    EXPECT_NE(boardPicture(), QUIET_BOARD);
}

// The record is set to 7, far below the level, so any write to it when the level cannot rise would
// show.
TEST_F(BoardGame, TheLevelStopsAtFortyWithFortyNineBulbsAndTheRecordUntouched) {
    game.level = 40;
    game.highScores[MODE_CLASSIC][REC_BEST_LEVEL] = 7;
    dealQuietBoardAfterStart();
    timeline->at(6, [] { game.bulbsToGo = 0; });
    timeline->snapshotAt(4500);
    play(MODE_CLASSIC, 4600);
    EXPECT_EQ(timeline->snapshot(0).state.level, 40);
    EXPECT_EQ(timeline->snapshot(0).state.bulbsToGo, 49);
    EXPECT_EQ(game.highScores[MODE_CLASSIC][REC_BEST_LEVEL], 7);
}

// The last unit goes at about 3500 and the score is cleared at once. The snapshot at 3700 falls in
// the half second that follows, and the one at 5000 in the banner, which lasts from about 4000 to
// 7000.
TEST_F(BoardGame, EmptyEnergyEndsTheGameWithItsBanner) {
    dealQuietBoardAfterStart();
    timeline->at(6, [] {
        game.energy = 1;
        game.score = 50;
    });
    timeline->snapshotAt(3700);  // just after the last unit went
    timeline->snapshotAt(5000);  // the banner
    holdKey(SDLK_ESCAPE, 30000, 30100);  // never reached
    // Calls the game directly instead of through play, because it has to end by itself and not by
    // a quit.
    game.gameMode = MODE_CLASSIC;
    playBoardGame();
    EXPECT_EQ(timeline->snapshot(0).state.score, 0);
    EXPECT_EQ(timeline->snapshot(0).state.energy, 0);
    EXPECT_EQ(timeline->snapshot(1).cue, game.sndLose);
    EXPECT_FALSE(timeline->snapshot(1).musicPlaying);
    SDL_Color shown = pixelAt(virtualLastFrame(), BANNER_SCREEN_X + 64, BANNER_SCREEN_Y + 40);
    SDL_Color banner = pixelAt(game.imgBanners, BANNER_GAME_OVER + 64, 40);
    EXPECT_EQ(shown.r, banner.r);
    EXPECT_EQ(shown.g, banner.g);
    // About 3500 ms of drain, half a second, then the 3000 ms banner.
    EXPECT_GE(virtualNow(), 3500u + 500u + 3000u);
    EXPECT_LE(virtualNow(), 3520u + 500u + 3010u);
    EXPECT_EQ(game.score, 0);
    EXPECT_FALSE(musicPlaying());
}

// Losing wins over clearing the stage. Half a second and the 3000 ms banner end the game near
// 3500; a cleared stage would have raised the level to 2 and played on.
TEST_F(BoardGame, LastUnitAndLastBulbInOnePassEndTheGame) {
    dealQuietBoardAfterStart();
    timeline->at(6, [] {
        game.energy = 0;
        game.bulbsToGo = 0;
    });
    holdKey(SDLK_ESCAPE, 30000, 30100);
    game.gameMode = MODE_CLASSIC;
    playBoardGame();
    EXPECT_EQ(game.level, 1);
    EXPECT_LT(virtualNow(), 4000u);
}

// The upper bound is the quit time, one gate opening and the half second, 1630 ms in all, which
// leaves no room for a 3000 ms banner.
TEST_F(BoardGame, QuitEndsTheGameAtOnceWithoutABanner) {
    dealQuietBoardAfterStart();
    timeline->at(6, [] { game.score = 40; });
    timeline->snapshotAt(900);
    play(MODE_CLASSIC, 1000);
    EXPECT_TRUE(timeline->snapshot(0).musicPlaying);
    EXPECT_EQ(game.score, 0);
    EXPECT_FALSE(musicPlaying());
    EXPECT_LE(virtualNow(), 1000u + 110u + 520u);
}

TEST_F(BoardGame, AQuitInThePassThatClearsTheStageEndsTheGame) {
    dealQuietBoardAfterStart();
    bool armed = false;
    timeline->at(6, [&] {
        game.score = 40;
        armed = true;
    });
    // The last bulb lights while the quit is being taken: the score has just
    // gone to 0 and the quit's half second is running.
    timeline->everyRead([&](Uint32) {
        // The score is also 0 before the callback at 6 sets it to 40, so without `armed` this
        // would clear the stage at the very start. Disarming makes it act only once.
        if (armed && game.score == 0) {
            game.bulbsToGo = 0;
            armed = false;
        }
    });
    holdKey(SDLK_ESCAPE, 30000, 30100);  // ends a game that wrongly went on
    play(MODE_CLASSIC, 1000);
    EXPECT_EQ(game.level, 1);
    EXPECT_LT(virtualNow(), 2000u);
}

// The quit clears the score before its half second, and the circuit is resolved after that, so its
// points must not remain when the game returns. The longest link of 6, one tile for each column of
// row 4, proves that the resolution really took place.
TEST_F(BoardGame, ACircuitResolvedInThePassThatQuitsLeavesNoScoreForTheNextGame) {
    // The repeat gate is open at once, so the quit comes in the first pass;
    // while its half second runs a circuit closes, and the same pass resolves it.
    setVirtualTime(1000);
    timeline->at(1010, [] {
        setBoard({"||||||", "||||||", "||||||", "||||||", "------", "||||||", "||||||",
                  "||||||", "||||||"});
        retrace();
        game.circuitPending = 1;
    });
    timeline->giveUpAt(60000);
    // Held from 0 because the clock has been set forward to 1000 and the key must already be down
    // in the first pass.
    holdKey(SDLK_ESCAPE, 0, 2000);
    game.gameMode = MODE_CLASSIC;
    playBoardGame();
    EXPECT_EQ(game.highScores[MODE_CLASSIC][REC_LONGEST_LINK], 6) << "the circuit was resolved";
    EXPECT_EQ(game.score, 0);
    EXPECT_LT(virtualNow(), 2000u);
}

TEST_F(BoardGame, MusicStartsWithTheStageOnlyWhenSwitchedOnAndTheSwitchesWork) {
    game.musicOn = 0;
    dealQuietBoardAfterStart();
    timeline->snapshotAt(300);
    // Held for 120 ms, longer than the widest gap between gate openings, so at least one opening
    // falls within the hold.
    holdJoyButton(11, 400, 520);  // R: music on
    timeline->snapshotAt(600);
    holdJoyButton(10, 700, 820);  // L: music off
    timeline->snapshotAt(900);
    play(MODE_CLASSIC, 1000);
    EXPECT_FALSE(timeline->snapshot(0).musicPlaying);
    EXPECT_TRUE(timeline->snapshot(1).musicPlaying);
    EXPECT_EQ(timeline->snapshot(1).state.musicOn, 1);
    EXPECT_FALSE(timeline->snapshot(2).musicPlaying);
    EXPECT_EQ(timeline->snapshot(2).state.musicOn, 0);
}

// The mode is an index into GAME_MODES, and a period of 0 goes with no hazard.
struct HazardCase {
    int mode;
    int level;
    LockHazardKind kind;
    Uint32 periodMs;
};

// The Classic levels sit on both edges of each band: shuffling from 11 to 14, row sweeps from 16
// to 19, both sweeps from 21 to 40, with rests at 15 and 20. Gambit sweeps from level 1, and
// Arcade has no hazard even at 21.
TEST(LockHazardSchedule, MovesLocksByModeAndLevel) {
    const HazardCase cases[] = {
        {MODE_CLASSIC, 1, LockHazardKind::None, 0},
        {MODE_CLASSIC, 10, LockHazardKind::None, 0},
        {MODE_CLASSIC, 11, LockHazardKind::Shuffle, 1000},
        {MODE_CLASSIC, 14, LockHazardKind::Shuffle, 1000},
        {MODE_CLASSIC, 15, LockHazardKind::None, 0},
        {MODE_CLASSIC, 16, LockHazardKind::SweepRows, 3000},
        {MODE_CLASSIC, 19, LockHazardKind::SweepRows, 3000},
        {MODE_CLASSIC, 20, LockHazardKind::None, 0},
        {MODE_CLASSIC, 21, LockHazardKind::SweepRowsAndColumns, 3000},
        {MODE_CLASSIC, 40, LockHazardKind::SweepRowsAndColumns, 3000},
        {MODE_GAMBIT, 1, LockHazardKind::SweepRowsAndColumns, 3000},
        {MODE_ARCADE, 21, LockHazardKind::None, 0},
    };
    for (const HazardCase& c : cases) {
        const LockHazardBand hazard = lockHazardAt(GAME_MODES[c.mode], c.level);
        EXPECT_EQ(hazard.kind, c.kind) << "mode " << c.mode << " level " << c.level;
        EXPECT_EQ(hazard.periodMs, c.periodMs) << "mode " << c.mode << " level " << c.level;
    }
}

// Which cells' lock state differs between two snapshots, as a picture.
BoardPicture lockChanges(const GameState& before, const GameState& after) {
    BoardPicture changes(BOARD_ROWS, std::string(BOARD_COLUMNS, '.'));
    for (int c = 0; c < BOARD_COLUMNS; ++c)
        for (int r = 0; r < BOARD_ROWS; ++r)
            if (before.lockedCells[c][r] != after.lockedCells[c][r]) changes[r][c] = '#';
    return changes;
}

// The snapshots at 2900 and 3100 bracket the first sweep at 3000, so their difference is that
// sweep alone.
TEST_F(BoardGame, TheSweepsRunEveryThreeSecondsByLevelAndMode) {
    struct Case {
        int variant, level;
        BoardPicture firstSweep;
    };
    const BoardPicture rowOnly = {"######", "......", "......", "......", "......",
                                  "......", "......", "......", "......"};
    // The top left cell lies in both the row and the column, and comes out as it was before the
    // sweep.
    const BoardPicture rowAndColumn = {".#####", "#.....", "#.....", "#.....", "#.....",
                                       "#.....", "#.....", "#.....", "#....."};
    const BoardPicture nothing(BOARD_ROWS, "......");
    const Case cases[] = {
        {MODE_CLASSIC, 15, nothing}, {MODE_CLASSIC, 16, rowOnly}, {MODE_CLASSIC, 20, nothing},
        {MODE_CLASSIC, 21, rowAndColumn}, {MODE_GAMBIT, 1, rowAndColumn},
    };
    for (const Case& c : cases) {
        SetUp();
        game.level = c.level;
        timeline->at(5, [] {
            setBoard(QUIET_BOARD);
            retrace();
            game.bulbLit[0] = 0;  // no bulb may stay lit over the sweeps
        });
        timeline->snapshotAt(2900);
        timeline->snapshotAt(3100);
        play(c.variant, 3200);
        EXPECT_EQ(lockChanges(timeline->snapshot(0).state, timeline->snapshot(1).state), c.firstSweep)
            << "variant " << c.variant << " level " << c.level;
    }
}

// The snapshot at 100 is the baseline, and the other twenty each follow one of the 1000 ms
// shuffles by about 100 ms.
TEST_F(BoardGame, ShufflingNeverChangesHowManyLocksThereAreNorColumnFive) {
    game.level = 14;
    dealQuietBoardAfterStart();
    timeline->snapshotAt(100);
    for (Uint32 t = 1100; t <= 20100; t += 1000) timeline->snapshotAt(t);
    play(MODE_CLASSIC, 20200);
    auto countLocks = [](const GameState& s) {
        int n = 0;
        for (auto& column : s.lockedCells)
            for (int32_t lock : column) n += lock;
        return n;
    };
    // Counts the snapshots that differ from the first. Without it, locks that never moved would
    // pass the checks on their number and on column 5.
    int moved = 0;
    for (const Snapshot& s : timeline->snapshots()) {
        EXPECT_EQ(countLocks(s.state), 10);
        for (int r = 0; r < BOARD_ROWS; ++r) EXPECT_EQ(s.state.lockedCells[5][r], 0);
        moved += lockChanges(timeline->snapshot(0).state, s.state) != BoardPicture(9, "......");
    }
    EXPECT_GT(moved, 0) << "twenty shuffles moved no lock at all";
}

// The count is set to 7 before play and must survive the stage start. The closed row 4 then lights
// its bulb, rests its plug and takes the count to 6.
TEST_F(BoardGame, GambitLeavesBulbsToGoAloneAndRestsThePlugsOfLitRows) {
    game.bulbsToGo = 7;
    const BoardPicture rowFour = {"||||||", "||||||", "||||||", "||||||", "------",
                                  "||||||", "||||||", "||||||", "||||||"};
    dealQuietBoardAfterStart(rowFour);
    // Taken before the board is replaced at 5, so the circuit in row 4 cannot have counted yet.
    timeline->snapshotAt(3);
    timeline->snapshotAt(1000);
    play(MODE_GAMBIT, 1100);
    EXPECT_EQ(timeline->snapshot(0).state.bulbsToGo, 7);
    const GameState& after = timeline->snapshot(1).state;
    EXPECT_EQ(after.bulbLit[4], 1);
    EXPECT_EQ(after.plugEnabled[4], 0);
    EXPECT_EQ(after.bulbsToGo, 6);
    EXPECT_EQ(after.level, 1);
}

}  // namespace
