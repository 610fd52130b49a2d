#include "core/game_modes.h"

#include "core/game_state.h"

const GameModeRules& runningMode() { return GAME_MODES[game.gameMode]; }

LockHazardBand lockHazardAt(const GameModeRules& mode, int level) {
    for (const LockHazardBand& band : mode.hazards)
        if (band.kind != LockHazardKind::None && level >= band.firstLevel && level <= band.lastLevel)
            return band;
    return NO_HAZARD;
}
