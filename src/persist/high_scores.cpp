#include "persist/high_scores.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "app/game_state.h"

const char* const SCORES_PATH = "./scores";

namespace {

// Written beside the scores file and renamed over it, so that a run that dies
// mid-save leaves the old records whole.
const char* const SCORES_TEMP_PATH = "./scores.tmp";

constexpr int RECORD_BYTES = 4;

int32_t decodeRecord(const unsigned char* bytes) {
    uint32_t value = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                     uint32_t(bytes[3]) << 24;
    return int32_t(value);
}

void encodeRecord(int32_t record, unsigned char* bytes) {
    uint32_t value = uint32_t(record);
    for (int i = 0; i < RECORD_BYTES; ++i) bytes[i] = (value >> (8 * i)) & 0xff;
}

void encodeAll(unsigned char (&bytes)[SCORES_FILE_SIZE]) {
    for (int mode = 0; mode < MODE_COUNT; ++mode)
        for (int record = 0; record < RECORD_COUNT; ++record)
            encodeRecord(game.highScores[mode][record],
                         bytes + (mode * RECORD_COUNT + record) * RECORD_BYTES);
}

bool writeWhole(FILE* file, const unsigned char (&bytes)[SCORES_FILE_SIZE]) {
    return std::fwrite(bytes, 1, SCORES_FILE_SIZE, file) == size_t(SCORES_FILE_SIZE);
}

// Makes the rename itself survive a power cut.
void syncWorkingDirectory() {
    int directory = open(".", O_RDONLY);
    if (directory < 0) return;
    fsync(directory);
    close(directory);
}

}  // namespace

void loadHighScores() {
    FILE* file = std::fopen(SCORES_PATH, "rb");
    if (file == nullptr) return;
    // A short file fills the records it holds whole; a record cut off part
    // way keeps its 0.
    for (int mode = 0; mode < MODE_COUNT; ++mode) {
        for (int record = 0; record < RECORD_COUNT; ++record) {
            unsigned char bytes[RECORD_BYTES];
            if (std::fread(bytes, RECORD_BYTES, 1, file) != 1) {
                std::fclose(file);
                return;
            }
            game.highScores[mode][record] = decodeRecord(bytes);
        }
    }
    std::fclose(file);
}

void saveHighScores() {
    unsigned char bytes[SCORES_FILE_SIZE];
    encodeAll(bytes);

    FILE* temp = std::fopen(SCORES_TEMP_PATH, "wb");
    if (temp != nullptr) {
        bool written = writeWhole(temp, bytes) && std::fflush(temp) == 0 &&
                       fsync(fileno(temp)) == 0;
        written = std::fclose(temp) == 0 && written;
        if (written && std::rename(SCORES_TEMP_PATH, SCORES_PATH) == 0) {
            syncWorkingDirectory();
        } else {
            // The old records stay as they were rather than risk them.
            std::remove(SCORES_TEMP_PATH);
        }
        return;
    }

    // No temporary file could be made here: write the records in place.
    FILE* file = std::fopen(SCORES_PATH, "wb");
    if (file == nullptr) return;
    writeWhole(file, bytes);
    std::fclose(file);
}

void raiseRecord(int record, int value) {
    int32_t& best = game.highScores[game.gameMode][record];
    if (value > best) best = value;
}
