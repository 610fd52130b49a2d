#include "modes/lock_hazards.h"

#include "core/game_state.h"

// Locks start moving at level 11: shuffled about, then swept down the board
// row by row, and in the hardest stages swept across by column too. Levels 15
// and 20 are a breather with no moving locks at all. Gambit sweeps both ways
// from the very start.
LockHazard lockHazardFor(int gameMode, int level) {
    constexpr Uint32 SHUFFLE_MS = 1000;
    constexpr Uint32 SWEEP_MS = 3000;
    if (gameMode == MODE_GAMBIT) return {LockHazardKind::SweepRowsAndColumns, SWEEP_MS};
    if (gameMode != MODE_CLASSIC) return {LockHazardKind::None, 0};
    if (level >= 11 && level <= 14) return {LockHazardKind::Shuffle, SHUFFLE_MS};
    if (level >= 16 && level <= 19) return {LockHazardKind::SweepRows, SWEEP_MS};
    if (level >= 21) return {LockHazardKind::SweepRowsAndColumns, SWEEP_MS};
    return {LockHazardKind::None, 0};
}
