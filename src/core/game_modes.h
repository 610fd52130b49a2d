#pragma once
// What sets each game mode apart from the others, and nothing else: one row
// of plain data a mode, in the order the title menu offers them. The rules,
// the play loops and the drawing ask the running mode's row
// (runningMode()) instead of asking which mode runs, so that a new mode is a
// new row, plus a play loop of its own only if it plays differently. (The
// scores file keeps five records for each of exactly these three.)

#include <climits>
#include <cstdint>

// The modes, numbered as the title menu, the scores file and gameMode number them.
enum GameMode { MODE_CLASSIC = 0, MODE_GAMBIT = 1, MODE_ARCADE = 2, MODE_COUNT = 3 };

// How the locks move about the board in a stage.
enum class LockHazardKind { None, Shuffle, SweepRows, SweepRowsAndColumns };

// The hazard of every level from firstLevel to lastLevel: a step once more
// than periodMs has passed since the last.
struct LockHazardBand {
    int firstLevel;
    int lastLevel;
    LockHazardKind kind;
    uint32_t periodMs;
};
constexpr int MOST_HAZARD_BANDS = 3;

// The two ways a mode is played: a cursor over a full board, whose tiles
// the player turns, or single tiles falling from above onto a board that
// starts part empty.
enum class PlayLoop { CursorOnFullBoard, FallingTiles };

struct GameModeRules {
    const char* name;  // as the title menu writes it
    PlayLoop loop;
    int emptyRowsAtStart;
    // A stage ends once its bulbs are lit, each stage asking for its level
    // plus this many; a mode that clears no stages is one long stage.
    bool clearsStages;
    int bulbsOverLevel;
    int highestLevel;  // where the stages stop growing
    bool raisesBestLevel;
    bool drainsEnergy;  // the energy bar runs down, taking the upper rows' power with it
    bool hasCursor;
    bool refillsTopRow;  // new tiles drop in where tiles fell
    bool dealsLocks;     // some tiles come locked, from level 6 on
    // A plug rests after lighting its bulb at every level, not only past 25.
    bool plugsAlwaysRest;
    // How the locks move, by level; a level no band covers has no moving locks.
    LockHazardBand hazards[MOST_HAZARD_BANDS];
    // The tune plays on under the game-over cue, and stops only as its banner goes.
    bool musicPlaysUnderGameOver;
};

// Locks start moving in Classic at level 11: shuffled about once a second,
// then swept down the board row by row, and in the hardest stages swept
// across by column too, every three seconds. Levels 15 and 20 are a breather.
// Gambit sweeps both ways from the very start.
constexpr uint32_t SHUFFLE_MS = 1000;
constexpr uint32_t SWEEP_MS = 3000;
constexpr LockHazardBand NO_HAZARD = {0, -1, LockHazardKind::None, 0};

constexpr GameModeRules GAME_MODES[MODE_COUNT] = {
    {"Classic", PlayLoop::CursorOnFullBoard, 0, true, 9, 40, true, true, true, true, true, false,
     {{11, 14, LockHazardKind::Shuffle, SHUFFLE_MS},
      {16, 19, LockHazardKind::SweepRows, SWEEP_MS},
      {21, INT_MAX, LockHazardKind::SweepRowsAndColumns, SWEEP_MS}},
     false},
    {"Gambit", PlayLoop::CursorOnFullBoard, 0, false, 0, 1, false, true, true, true, true, true,
     {{1, INT_MAX, LockHazardKind::SweepRowsAndColumns, SWEEP_MS}, NO_HAZARD, NO_HAZARD},
     false},
    {"Arcade", PlayLoop::FallingTiles, 6, true, 9, 30, false, false, false, false, false, false,
     {NO_HAZARD, NO_HAZARD, NO_HAZARD},
     true},
};

// The row of the mode the game runs (gameMode).
const GameModeRules& runningMode();

// The hazard of a mode at a level: a band's, or none.
LockHazardBand lockHazardAt(const GameModeRules& mode, int level);
