#pragma once
// The file beside the game that keeps the records between runs, handled so
// that no save can lose them: special files are never opened for long, a
// file the player cannot read or made read-only is left alone, a link stays
// a link, and a new file replaces the old one only once it is whole on disk;
// where it cannot replace it, the records are written into the old file.

#include <sys/stat.h>

#include <cstddef>
#include <string>

// Where the records really live: the path itself, or the file it links to
// (followed through any chain of links, even to a file not made yet).
std::string resolveLinks(const std::string& path);

enum class ScoresFileRead {
    Missing,   // nothing there yet
    Read,      // a regular file: up to size bytes were read
    Unusable,  // something the game must not read or replace
};

// Reads the first size bytes of a regular file (or fewer, if it is shorter)
// without ever waiting on a pipe or device; info receives its details.
ScoresFileRead readScoresFile(const std::string& path, unsigned char* bytes, size_t size,
                              size_t* got, struct stat* info);

// True when the player has taken away the right to change the file.
bool isReadOnly(const std::string& path, const struct stat& info);

enum class ScoresFileWrite {
    Saved,
    NoTemporaryFile,  // no new file can be made beside path
    NotRenamed,       // the new file could not take path's place (and is gone again)
    Failed,           // the new bytes could not be written
};

// Writes the bytes to a new file beside path, syncs it and renames it over
// path. The new file keeps the mode (and, where allowed, the owner) of old;
// with no old file it gets the mode a newly created file would. On failure
// the old file is untouched and the new one removed. While it exists the new
// file is locked, so that removeStaleTemporaries leaves it alone.
ScoresFileWrite replaceScoresFile(const std::string& path, const unsigned char* bytes, size_t size,
                                  const struct stat* old);

// For a folder where no new file can be made, or a file no new one can
// replace (a file mounted on its own, as containers mount a volume; someone
// else's file in a shared folder with the sticky bit): overwrites path from
// its first byte, syncs, and only then cuts anything beyond the new end, so
// that the file is never shorter than it was while the new bytes are on
// their way.
bool overwriteScoresFile(const std::string& path, const unsigned char* bytes, size_t size);

// A save killed between making its new file and renaming it leaves that file
// behind. Removes those in folder that are plain files of the game's own
// pattern, belong to the player and that no running save holds. To be called
// with the folder locked.
void removeStaleTemporaries(const std::string& folder);

// Serialises saves into one folder between programs: returns a handle to
// pass to unlockFolder (or -1 when the folder could not be locked, in which
// case the save goes on unlocked).
int lockFolder(const std::string& folder);
void unlockFolder(int handle);

std::string folderOf(const std::string& path);
