#include "modes/shared_records.h"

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

void showLatestHighScores() {
    // On a desktop the run's records already count every save this run made,
    // and what it shows stays exactly what it was.
    if (refreshSharedFolder()) takeBetterSavedRecords();
    showHighScores();
}
