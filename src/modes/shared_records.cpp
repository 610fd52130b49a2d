#include "modes/shared_records.h"

#include <cstring>

#include "core/game_state.h"
#include "gfx/screens.h"
#include "persist/high_scores.h"
#include "platform/shared_folder.h"

void saveSharedRecords() {
    beginFolderUpdate();
    saveHighScores();
    finishFolderUpdate();
}

void saveUnsavedRecords() {
    if (recordsUnsaved()) saveSharedRecords();
}

void keepRisenRecords() {
    if (std::memcmp(game.recordsKeptAside, game.highScores, sizeof game.highScores) == 0) return;
    std::memcpy(game.recordsKeptAside, game.highScores, sizeof game.highScores);
    unsigned char bytes[SCORES_FILE_SIZE];
    encodeHighScores(bytes);
    keepRecordsAside(bytes, SCORES_FILE_SIZE);
}

void showLatestHighScores() {
    // On a desktop the run's records already count every save this run made,
    // and what it shows stays exactly what it was.
    if (refreshSharedFolder()) takeBetterSavedRecords();
    showHighScores();
}
