#pragma once
// The best-ever records survive between runs in "./scores": 60 bytes, fifteen
// little-endian 32-bit values, mode by mode, record by record.

constexpr int SCORES_FILE_SIZE = 60;
extern const char* const SCORES_PATH;

void loadHighScores();
void saveHighScores();

// True when this run holds a record better than the one it last read from
// "./scores" or wrote there.
bool recordsUnsaved();

// Raises each record of this run to the one in "./scores" where that one is
// greater: what another copy of the game saved there meanwhile. A file that
// cannot be read changes nothing.
void takeBetterSavedRecords();

// This run's records as the scores file holds them.
void encodeHighScores(unsigned char (&bytes)[SCORES_FILE_SIZE]);

// Raises a record of the running mode to value when value is greater.
void raiseRecord(int record, int value);
