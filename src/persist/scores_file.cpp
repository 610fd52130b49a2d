#include "persist/scores_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

constexpr int MOST_LINKS_FOLLOWED = 40;
// Another copy of the game saving into the same folder holds the lock for a
// moment only; past this the save goes ahead unlocked rather than hang.
constexpr int LOCK_ATTEMPTS = 200;
constexpr long LOCK_RETRY_NS = 10 * 1000 * 1000;
// A new scores file is made as ".scores-" and six letters or digits.
constexpr char TEMPORARY_PREFIX[] = ".scores-";
constexpr size_t TEMPORARY_PREFIX_LENGTH = sizeof TEMPORARY_PREFIX - 1;
constexpr size_t TEMPORARY_UNIQUE_LENGTH = 6;

bool writeAll(int fd, const unsigned char* bytes, size_t size, off_t at) {
    size_t done = 0;
    while (done < size) {
        ssize_t wrote = pwrite(fd, bytes + done, size - done, at + off_t(done));
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        done += size_t(wrote);
    }
    return true;
}

// Makes a rename in the folder survive a power cut.
void syncFolder(const std::string& folder) {
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// The mode a new file gets from the player's umask, except that the player
// can always read and write their own records: a umask that takes those
// away (a web page's file system starts with 0777) would leave a file the
// next run cannot open, and every later record lost.
mode_t newFileMode() {
    mode_t mask = umask(0);
    umask(mask);
    return (0666 & ~mask) | S_IRUSR | S_IWUSR;
}

bool isTemporaryName(const char* name) {
    if (std::strncmp(name, TEMPORARY_PREFIX, TEMPORARY_PREFIX_LENGTH) != 0 ||
        std::strlen(name) != TEMPORARY_PREFIX_LENGTH + TEMPORARY_UNIQUE_LENGTH)
        return false;
    for (const char* c = name + TEMPORARY_PREFIX_LENGTH; *c != '\0'; ++c)
        if (!std::isalnum(static_cast<unsigned char>(*c))) return false;
    return true;
}

}  // namespace

std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string resolveLinks(const std::string& path) {
    std::string current = path;
    for (int hop = 0; hop < MOST_LINKS_FOLLOWED; ++hop) {
        struct stat info;
        if (lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
        std::vector<char> target(size_t(info.st_size > 0 ? info.st_size : 255) + 1);
        ssize_t length = readlink(current.c_str(), target.data(), target.size());
        if (length <= 0 || size_t(length) >= target.size()) return current;
        std::string next(target.data(), size_t(length));
        current = next[0] == '/' ? next : folderOf(current) + "/" + next;
    }
    return current;
}

ScoresFileRead readScoresFile(const std::string& path, unsigned char* bytes, size_t size,
                              size_t* got, struct stat* info) {
    *got = 0;
    // Non-blocking, so that a pipe or a device by this name cannot stall the game.
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        struct stat there;
        bool nothingThere = errno == ENOENT && lstat(path.c_str(), &there) != 0;
        return nothingThere ? ScoresFileRead::Missing : ScoresFileRead::Unusable;
    }
    if (fstat(fd, info) != 0 || !S_ISREG(info->st_mode)) {
        close(fd);
        return ScoresFileRead::Unusable;
    }
    while (*got < size) {
        ssize_t read_ = read(fd, bytes + *got, size - *got);
        if (read_ < 0 && errno == EINTR) continue;
        if (read_ < 0) {
            close(fd);
            return ScoresFileRead::Unusable;
        }
        if (read_ == 0) break;
        *got += size_t(read_);
    }
    close(fd);
    return ScoresFileRead::Read;
}

bool isReadOnly(const std::string& path, const struct stat& info) {
    // The mode bits speak for the player even where the system would let
    // root write anyway.
    return (info.st_mode & 0222) == 0 || access(path.c_str(), W_OK) != 0;
}

ScoresFileWrite replaceScoresFile(const std::string& path, const unsigned char* bytes, size_t size,
                                  const struct stat* old) {
    // A fresh name that nobody else chose, created exclusively: an existing
    // file or link by that name is never opened.
    std::string tempPath = folderOf(path) + "/" + TEMPORARY_PREFIX + "XXXXXX";
    std::vector<char> name(tempPath.begin(), tempPath.end());
    name.push_back('\0');
    int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return ScoresFileWrite::NoTemporaryFile;
    tempPath = name.data();
    // Held until the file is renamed or gone: the mark of a save under way.
    flock(fd, LOCK_EX | LOCK_NB);

    if (old != nullptr) {
        fchmod(fd, old->st_mode & 07777);
        if (fchown(fd, old->st_uid, old->st_gid) != 0) {
            // Only root may give a file away; anyone else keeps their own.
        }
    } else {
        fchmod(fd, newFileMode());
    }
    ScoresFileWrite result = ScoresFileWrite::Saved;
    if (!writeAll(fd, bytes, size, 0) || fsync(fd) != 0)
        result = ScoresFileWrite::Failed;
    else if (std::rename(tempPath.c_str(), path.c_str()) != 0)
        result = ScoresFileWrite::NotRenamed;
    if (result != ScoresFileWrite::Saved) unlink(tempPath.c_str());
    close(fd);
    if (result == ScoresFileWrite::Saved) syncFolder(folderOf(path));
    return result;
}

bool overwriteScoresFile(const std::string& path, const unsigned char* bytes, size_t size) {
    const int flags = O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    // A file that is there is opened without asking to create it: the system
    // may refuse that for someone else's file in a shared folder, even one
    // the player may write.
    int fd = open(path.c_str(), flags);
    if (fd < 0 && errno == ENOENT) {
        fd = open(path.c_str(), flags | O_CREAT | O_EXCL, 0600);
        if (fd >= 0) fchmod(fd, newFileMode());
    }
    if (fd < 0) return false;
    struct stat info;
    bool saved = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                 writeAll(fd, bytes, size, 0) && fsync(fd) == 0;
    if (saved && info.st_size > off_t(size)) saved = ftruncate(fd, off_t(size)) == 0 && fsync(fd) == 0;
    close(fd);
    return saved;
}

void removeStaleTemporaries(const std::string& folder) {
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return;
    const int at = dirfd(dir);
    while (const dirent* entry = readdir(dir)) {
        if (!isTemporaryName(entry->d_name)) continue;
        struct stat seen;
        if (fstatat(at, entry->d_name, &seen, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(seen.st_mode) || seen.st_uid != geteuid())
            continue;
        int fd = openat(at, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) continue;
        struct stat opened;
        const bool same = fstat(fd, &opened) == 0 && opened.st_dev == seen.st_dev &&
                          opened.st_ino == seen.st_ino;
        // A save still running holds its file locked.
        if (same && flock(fd, LOCK_EX | LOCK_NB) == 0) unlinkat(at, entry->d_name, 0);
        close(fd);
    }
    closedir(dir);
}

int lockFolder(const std::string& folder) {
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return -1;
    for (int attempt = 0; attempt < LOCK_ATTEMPTS; ++attempt) {
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) return fd;
        if (errno != EWOULDBLOCK && errno != EINTR) break;
        timespec pause = {0, LOCK_RETRY_NS};
        nanosleep(&pause, nullptr);
    }
    close(fd);
    return -1;
}

void unlockFolder(int handle) {
    if (handle < 0) return;
    flock(handle, LOCK_UN);
    close(handle);
}
