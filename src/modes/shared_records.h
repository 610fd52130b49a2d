#pragma once
// The records as every copy of the game sees them: two desktop copies
// sharing a folder, or two tabs of the web page sharing the browser's
// storage, keep each other's records and show them.

// Saves the records, keeping the better of each record stored and this
// run's, after bringing in what another copy stored meanwhile.
void saveSharedRecords();

// The same, when this run holds a record the disk does not have yet: for
// the moments the program may end without its exit sequence.
void saveUnsavedRecords();

// Hands the records to the folder to keep aside (keepRecordsAside) when
// they rose since it was last done: the play loops call this every pass.
void keepRisenRecords();

// The score board of the running mode, with what another copy stored
// meanwhile counted in where that is better.
void showLatestHighScores();
