#pragma once
// The game's folder as other copies of the game see it. On a desktop the
// folder is the disk itself: what one copy writes, another reads at once. In
// a web page it is the page's copy, in memory, of what the browser stores
// for the page's address, and every open tab of the page has a copy of its
// own: a tab brings its copy up to date before it reads what another may
// have written, and stores its copy again after it writes.

// Starts a change to the stored folder: waits until no other tab of the page
// is making one, then brings this page's copy up to date. Each call is
// followed by one call of finishFolderUpdate.
void beginFolderUpdate();
// Stores what changed in this page's copy, and lets the other tabs in.
void finishFolderUpdate();

// Where the folder may be lost at any moment without a word to the game (a
// web page closed, reloaded or dropped by the browser), keeps a copy of the
// records (the scores file's bytes) aside at once, without waiting for it:
// a record the player saw rise outlives the page. Does nothing on a desktop,
// where the disk keeps what the last save wrote.
void keepRecordsAside(const unsigned char* bytes, int size);

// Brings this page's copy up to date with what other tabs stored. False
// where there was nothing to bring: on a desktop, or in a page whose
// browser keeps nothing.
bool refreshSharedFolder();
