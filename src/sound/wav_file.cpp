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
constexpr size_t RIFF_HEADER_BYTES = 12;
constexpr size_t PCM_FORMAT_BYTES = 16;
constexpr uint16_t FORMAT_PCM = 1;
constexpr uint32_t LOWEST_RATE = 8000;
constexpr uint32_t HIGHEST_RATE = 96000;
// What the mixer holds a sound as: 16-bit stereo at the rate it opens with.
constexpr uint64_t MIXER_RATE = 22050;
constexpr uint64_t MIXER_FRAME_BYTES = 4;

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

// The bytes a data chunk takes once the mixer has converted it.
uint64_t mixerBytes(const unsigned char* fmt, uint32_t dataSize) {
    const uint64_t frames = dataSize / le16(fmt + 12);
    return (frames * MIXER_RATE + le32(fmt + 4) - 1) / le32(fmt + 4) * MIXER_FRAME_BYTES;
}

// The RIFF header of a file of fileSize bytes: a WAVE that ends inside it.
bool headerFits(const unsigned char* header, uint64_t fileSize) {
    return isId(header, "RIFF") && isId(header + 8, "WAVE") &&
           uint64_t(CHUNK_HEADER_BYTES) + le32(header + 4) <= fileSize;
}

bool readAll(int fd, unsigned char* bytes, size_t size) {
    size_t got = 0;
    while (got < size) {
        ssize_t n = pread(fd, bytes + got, size - got, off_t(got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += size_t(n);
    }
    return true;
}

// Reads a regular file, never waiting on a pipe or a device. Its size and
// its header are checked before the rest of it is read.
SoundLoad readSoundFile(const char* path, std::vector<unsigned char>* bytes) {
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return SoundLoad::Missing;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return SoundLoad::Missing;
    }
    const uint64_t size = uint64_t(info.st_size);
    unsigned char header[RIFF_HEADER_BYTES];
    bool read_ = size >= RIFF_HEADER_BYTES && size <= MOST_SOUND_BYTES &&
                 readAll(fd, header, sizeof header) && headerFits(header, size);
    if (read_) {
        bytes->resize(size_t(size));
        read_ = readAll(fd, bytes->data(), bytes->size());
    }
    close(fd);
    return read_ ? SoundLoad::Loaded : SoundLoad::NotPlayable;
}

}  // namespace

bool wavIsPlayable(const unsigned char* bytes, size_t size) {
    if (size < RIFF_HEADER_BYTES || !headerFits(bytes, size)) return false;
    const uint64_t riffEnd = uint64_t(CHUNK_HEADER_BYTES) + le32(bytes + 4);
    const unsigned char* format = nullptr;
    bool dataSeen = false;
    uint64_t at = RIFF_HEADER_BYTES;
    while (at + CHUNK_HEADER_BYTES <= riffEnd) {
        const unsigned char* chunk = bytes + at;
        const uint32_t chunkSize = le32(chunk + 4);
        if (at + CHUNK_HEADER_BYTES + chunkSize > riffEnd) return false;
        if (isId(chunk, "fmt ")) {
            if (format != nullptr || !formatIsPlayable(chunk + CHUNK_HEADER_BYTES, chunkSize))
                return false;
            format = chunk + CHUNK_HEADER_BYTES;
        } else if (isId(chunk, "data")) {
            if (format == nullptr || dataSeen || mixerBytes(format, chunkSize) > MOST_SOUND_BYTES)
                return false;
            dataSeen = true;
        }
        at += CHUNK_HEADER_BYTES + chunkSize + (chunkSize & 1);
    }
    return format != nullptr && dataSeen;
}

Mix_Chunk* loadWav(const char* path, SoundLoad* outcome) {
    std::vector<unsigned char> bytes;
    SoundLoad result = readSoundFile(path, &bytes);
    if (result == SoundLoad::Loaded && !wavIsPlayable(bytes.data(), bytes.size()))
        result = SoundLoad::NotPlayable;
    Mix_Chunk* chunk = nullptr;
    if (result == SoundLoad::Loaded)
        chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
    // With no sound device the mixer takes no sound at all: the game plays
    // silent, and the file is not to blame.
    if (chunk == nullptr && result == SoundLoad::Loaded && Mix_QuerySpec(nullptr, nullptr, nullptr) != 0)
        result = SoundLoad::NotPlayable;
    if (outcome != nullptr) *outcome = result;
    return chunk;
}
