#include "persist/high_scores.h"

#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "core/game_state.h"
#include "persist/scores_file.h"

const char* const SCORES_PATH = "./scores";

namespace {

constexpr int RECORD_BYTES = 4;
constexpr int RECORD_TOTAL = MODE_COUNT * RECORD_COUNT;
static_assert(SCORES_FILE_SIZE == RECORD_TOTAL * RECORD_BYTES,
              "the scores file holds every record of every mode, and nothing more");

int32_t decodeRecord(const unsigned char* bytes) {
    uint32_t value = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                     uint32_t(bytes[3]) << 24;
    return int32_t(value);
}

void encodeRecord(int32_t record, unsigned char* bytes) {
    uint32_t value = uint32_t(record);
    for (int i = 0; i < RECORD_BYTES; ++i) bytes[i] = (value >> (8 * i)) & 0xff;
}

// Every record is a best value that only rises, so the file and this run
// can be merged record by record: another copy of the game that saved into
// the same folder meanwhile keeps what it won.
void encodeMerged(const unsigned char* onDisk, size_t diskBytes,
                  unsigned char (&bytes)[SCORES_FILE_SIZE]) {
    for (int i = 0; i < RECORD_TOTAL; ++i) {
        int32_t best = game.highScores[i / RECORD_COUNT][i % RECORD_COUNT];
        const size_t at = size_t(i) * RECORD_BYTES;
        if (at + RECORD_BYTES <= diskBytes) {
            const int32_t saved = decodeRecord(onDisk + at);
            if (saved > best) best = saved;
        }
        encodeRecord(best, bytes + at);
    }
}

// Hands each whole record the file holds to take(mode, record, value); a
// short file gives the records it holds whole, and one cut off part way
// gives none of its last; an unreadable one gives nothing.
template <typename Take>
void readSavedRecords(Take take) {
    unsigned char bytes[SCORES_FILE_SIZE];
    size_t got = 0;
    struct stat info;
    if (readScoresFile(SCORES_PATH, bytes, sizeof bytes, &got, &info) != ScoresFileRead::Read)
        return;
    for (int i = 0; i < RECORD_TOTAL && size_t(i + 1) * RECORD_BYTES <= got; ++i)
        take(i / RECORD_COUNT, i % RECORD_COUNT, decodeRecord(bytes + i * RECORD_BYTES));
}

// What the file held when this run last read it or wrote it.
void noteRecordsOnDisk(const unsigned char* bytes, size_t size) {
    for (int i = 0; i < RECORD_TOTAL && size_t(i + 1) * RECORD_BYTES <= size; ++i)
        game.recordsOnDisk[i / RECORD_COUNT][i % RECORD_COUNT] = decodeRecord(bytes + i * RECORD_BYTES);
}

}  // namespace

void loadHighScores() {
    readSavedRecords([](int mode, int record, int32_t value) {
        game.highScores[mode][record] = value;
        game.recordsOnDisk[mode][record] = value;
    });
}

void takeBetterSavedRecords() {
    readSavedRecords([](int mode, int record, int32_t value) {
        int32_t& best = game.highScores[mode][record];
        if (value > best) best = value;
        game.recordsOnDisk[mode][record] = value;
    });
}

bool recordsUnsaved() {
    for (int mode = 0; mode < MODE_COUNT; ++mode)
        for (int record = 0; record < RECORD_COUNT; ++record)
            if (game.highScores[mode][record] > game.recordsOnDisk[mode][record]) return true;
    return false;
}

void saveHighScores() {
    // A link stays a link: the file it points to is the one replaced.
    const std::string path = resolveLinks(SCORES_PATH);
    const int lock = lockFolder(folderOf(path));
    // Only a save that holds the folder can tell a crashed save's file from
    // one another copy of the game is writing.
    if (lock >= 0) removeStaleTemporaries(folderOf(path));

    unsigned char onDisk[SCORES_FILE_SIZE];
    size_t diskBytes = 0;
    struct stat info;
    const ScoresFileRead found = readScoresFile(path, onDisk, sizeof onDisk, &diskBytes, &info);
    // What the player cannot read, or made read-only, or is no plain file
    // at all, is theirs: the game leaves it exactly as it is.
    const bool leaveAlone = found == ScoresFileRead::Unusable ||
                            (found == ScoresFileRead::Read && isReadOnly(path, info));
    if (!leaveAlone) {
        unsigned char bytes[SCORES_FILE_SIZE];
        encodeMerged(onDisk, diskBytes, bytes);
        const struct stat* old = found == ScoresFileRead::Read ? &info : nullptr;
        const ScoresFileWrite replaced = replaceScoresFile(path, bytes, sizeof bytes, old);
        bool saved = replaced == ScoresFileWrite::Saved;
        if (replaced == ScoresFileWrite::NoTemporaryFile || replaced == ScoresFileWrite::NotRenamed) {
            // No new file can be made beside it, or none can take its place:
            // the player may still write the file itself, so the records go
            // in there.
            saved = overwriteScoresFile(path, bytes, sizeof bytes);
        }
        if (saved) noteRecordsOnDisk(bytes, sizeof bytes);
    }
    unlockFolder(lock);
}

void encodeHighScores(unsigned char (&bytes)[SCORES_FILE_SIZE]) {
    encodeMerged(nullptr, 0, bytes);
}

void raiseRecord(int record, int value) {
    int32_t& best = game.highScores[game.gameMode][record];
    if (value > best) best = value;
}
