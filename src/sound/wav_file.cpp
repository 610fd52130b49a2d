#include "sound/wav_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr size_t CHUNK_HEADER_BYTES = 8;
constexpr size_t PCM_FORMAT_BYTES = 16;
constexpr uint16_t FORMAT_PCM = 1;
constexpr uint32_t LOWEST_RATE = 8000;
constexpr uint32_t HIGHEST_RATE = 96000;

uint32_t le32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t le16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }

bool isId(const unsigned char* p, const char* id) { return std::memcmp(p, id, 4) == 0; }

bool formatIsPlayable(const unsigned char* fmt, uint32_t size) {
    if (size < PCM_FORMAT_BYTES) return false;
    const uint16_t format = le16(fmt);
    const uint16_t channels = le16(fmt + 2);
    const uint32_t rate = le32(fmt + 4);
    const uint32_t byteRate = le32(fmt + 8);
    const uint16_t blockAlign = le16(fmt + 12);
    const uint16_t bits = le16(fmt + 14);
    return format == FORMAT_PCM && (channels == 1 || channels == 2) &&
           (bits == 8 || bits == 16) && rate >= LOWEST_RATE && rate <= HIGHEST_RATE &&
           blockAlign == channels * bits / 8 && byteRate == rate * blockAlign;
}

bool readRegularFile(const char* path, std::vector<unsigned char>* bytes) {
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return false;
    }
    bytes->resize(size_t(info.st_size));
    size_t got = 0;
    while (got < bytes->size()) {
        ssize_t n = read(fd, bytes->data() + got, bytes->size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += size_t(n);
    }
    close(fd);
    bytes->resize(got);
    return true;
}

}  // namespace

bool wavIsPlayable(const unsigned char* bytes, size_t size) {
    if (size < 12 || !isId(bytes, "RIFF") || !isId(bytes + 8, "WAVE")) return false;
    const uint64_t riffEnd = uint64_t(CHUNK_HEADER_BYTES) + le32(bytes + 4);
    if (riffEnd > size) return false;
    bool formatSeen = false;
    bool dataSeen = false;
    uint64_t at = 12;
    while (at + CHUNK_HEADER_BYTES <= riffEnd) {
        const unsigned char* chunk = bytes + at;
        const uint32_t chunkSize = le32(chunk + 4);
        if (at + CHUNK_HEADER_BYTES + chunkSize > riffEnd) return false;
        if (isId(chunk, "fmt ")) {
            if (formatSeen || !formatIsPlayable(chunk + CHUNK_HEADER_BYTES, chunkSize))
                return false;
            formatSeen = true;
        } else if (isId(chunk, "data")) {
            if (!formatSeen || dataSeen) return false;
            dataSeen = true;
        }
        at += CHUNK_HEADER_BYTES + chunkSize + (chunkSize & 1);
    }
    return formatSeen && dataSeen;
}

Mix_Chunk* loadWav(const char* path) {
    std::vector<unsigned char> bytes;
    if (!readRegularFile(path, &bytes) || !wavIsPlayable(bytes.data(), bytes.size()))
        return nullptr;
    return Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
}
