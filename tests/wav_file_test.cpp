// The check every sound file passes before the mixer sees it: the game's own
// files and any plain PCM WAV pass; other formats, damaged headers, chunks
// that run past the end and anything bigger than a sound of the game could
// be do not, and no mutant of a sound file, however damaged, can stall the
// game or fill its memory.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "sound/game_sounds.h"
#include "sound/wav_file.h"
#include "test_support.h"

namespace {

using Bytes = std::vector<unsigned char>;

void put32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = (v >> (8 * i)) & 0xff;
}
void put16(Bytes& b, size_t at, uint16_t v) {
    b[at] = v & 0xff;
    b[at + 1] = v >> 8;
}
void append(Bytes& b, const std::string& text) { b.insert(b.end(), text.begin(), text.end()); }

struct WavShape {
    uint16_t format = 1;
    uint16_t channels = 2;
    uint32_t rate = 22050;
    uint16_t bits = 16;
    uint32_t frames = 64;
};

// A WAV file of silence: RIFF header, a 16-byte fmt chunk, a data chunk.
Bytes makeWav(const WavShape& shape) {
    Bytes b;
    append(b, "RIFF");
    b.resize(8);
    append(b, "WAVEfmt ");
    b.resize(20);
    put32(b, 16, 16);
    b.resize(36);
    const uint16_t blockAlign = uint16_t(shape.channels * shape.bits / 8);
    put16(b, 20, shape.format);
    put16(b, 22, shape.channels);
    put32(b, 24, shape.rate);
    put32(b, 28, shape.rate * blockAlign);
    put16(b, 32, blockAlign);
    put16(b, 34, shape.bits);
    append(b, "data");
    b.resize(44);
    put32(b, 40, shape.frames * blockAlign);
    b.resize(44 + shape.frames * blockAlign, shape.bits == 8 ? 0x80 : 0);
    put32(b, 4, uint32_t(b.size() - 8));
    return b;
}

Bytes fromText(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Other formats the mixer would read by their first bytes.
Bytes aiffHeader() { return fromText(std::string("FORM\0\0\0\x04" "AIFF", 12)); }
Bytes vocWithFalseBlockLength() {
    Bytes b = fromText("Creative Voice File\x1a");
    append(b, std::string("\x1a\x00\x0a\x01\x29\x11", 6));
    append(b, std::string("\x01\xff\xff\xff\xa6\x00", 6));  // a sound block "16 MB" long
    b.resize(b.size() + 32, 0x80);
    return b;
}

struct CheckCase {
    const char* what;
    Bytes bytes;
    bool playable;
};

std::vector<CheckCase> checkCases() {
    auto shaped = [](auto change) {
        WavShape shape;
        change(shape);
        return makeWav(shape);
    };
    Bytes padded = makeWav({});
    {   // an odd-sized extra chunk with its pad byte, after the data
        append(padded, std::string("LIST\x03\x00\x00\x00" "abc\0", 12));
        put32(padded, 4, uint32_t(padded.size() - 8));
    }
    Bytes dataFirst = makeWav({});
    std::swap_ranges(dataFirst.begin() + 12, dataFirst.begin() + 16, dataFirst.begin() + 36);
    Bytes longData = makeWav({});
    put32(longData, 40, 1u << 30);
    Bytes longRiff = makeWav({});
    put32(longRiff, 4, uint32_t(longRiff.size()));
    Bytes shortFmt = makeWav({});
    put32(shortFmt, 16, 14);
    Bytes badByteRate = makeWav({});
    put32(badByteRate, 28, 1);
    return {
        {"the game's own shape", makeWav({}), true},
        {"mono", shaped([](WavShape& s) { s.channels = 1; }), true},
        {"8-bit", shaped([](WavShape& s) { s.bits = 8; }), true},
        {"8000 Hz", shaped([](WavShape& s) { s.rate = 8000; }), true},
        {"96000 Hz", shaped([](WavShape& s) { s.rate = 96000; }), true},
        {"a padded extra chunk", padded, true},
        {"under ten megabytes once converted for the mixer",
         shaped([](WavShape& s) { s.channels = 1, s.bits = 8, s.rate = 8000, s.frames = 900000; }),
         true},
        {"1 Hz", shaped([](WavShape& s) { s.rate = 1; }), false},
        {"7999 Hz", shaped([](WavShape& s) { s.rate = 7999; }), false},
        {"96001 Hz", shaped([](WavShape& s) { s.rate = 96001; }), false},
        {"three channels", shaped([](WavShape& s) { s.channels = 3; }), false},
        {"no channels", shaped([](WavShape& s) { s.channels = 0; }), false},
        {"24-bit", shaped([](WavShape& s) { s.bits = 24; }), false},
        {"floating point", shaped([](WavShape& s) { s.format = 3; }), false},
        {"compressed", shaped([](WavShape& s) { s.format = 2; }), false},
        {"data before its format", dataFirst, false},
        {"data longer than the file", longData, false},
        {"RIFF longer than the file", longRiff, false},
        {"a format chunk too short", shortFmt, false},
        {"a byte rate that disagrees", badByteRate, false},
        {"over ten megabytes once converted for the mixer",
         shaped([](WavShape& s) { s.channels = 1, s.bits = 8, s.rate = 8000, s.frames = 1000000; }),
         false},
        {"an AIFF header", aiffHeader(), false},
        {"a VOC file", vocWithFalseBlockLength(), false},
        {"nothing", {}, false},
        {"RIFF alone", fromText("RIFF"), false},
        {"text", fromText("this is not a sound, it is a note to myself\n"), false},
    };
}

TEST(WavCheck, PassesPlainPcmAndNothingElse) {
    for (const CheckCase& c : checkCases())
        EXPECT_EQ(wavIsPlayable(c.bytes.data(), c.bytes.size()), c.playable) << c.what;
}

TEST(WavCheck, PassesEveryOneOfTheGamesSounds) {
    for (const GameSound& sound : GAME_SOUNDS) {
        std::string bytes = readFile(std::string(SPARKWIRE_RUN_DIR) + "/" + soundPath(sound));
        EXPECT_TRUE(wavIsPlayable(reinterpret_cast<const unsigned char*>(bytes.data()),
                                  bytes.size()))
            << sound.name;
    }
}

class WavLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetGame();
        useTestSound();
    }
    ScopedWorkDir folder;
};

void writeBytes(const std::string& path, const Bytes& bytes) {
    writeFile(path, std::string(bytes.begin(), bytes.end()));
}

TEST_F(WavLoadTest, LoadsAPlayableFileAndRefusesTheRest) {
    for (const CheckCase& c : checkCases()) {
        writeBytes("sound.wav", c.bytes);
        Mix_Chunk* chunk = loadWav("sound.wav");
        EXPECT_EQ(chunk != nullptr, c.playable) << c.what;
        if (chunk != nullptr) Mix_FreeChunk(chunk);
    }
}

// A pipe named like a sound would block a plain open for ever; a file far
// bigger than any sound of the game is refused before it is read.
TEST_F(WavLoadTest, EachFileLoadsOrIsMissingOrIsNoSoundOfTheGame) {
    ASSERT_EQ(mkfifo("pipe.wav", 0644), 0);
    ASSERT_EQ(mkdir("folder.wav", 0755), 0);
    writeBytes("sound.wav", makeWav({}));
    writeFile("note.wav", "this is not a sound\n");
    Bytes trailed = makeWav({});
    writeBytes("trailed.wav", trailed);
    ASSERT_EQ(truncate("trailed.wav", off_t(MOST_SOUND_BYTES) + 1), 0);
    Bytes huge = makeWav({});
    put32(huge, 4, 0x7ffffff0u);
    put32(huge, 40, 0x7ffffff0u - 36);
    writeBytes("huge.wav", huge);
    ASSERT_EQ(truncate("huge.wav", off_t(0x7ffffff8u)), 0);
    const std::pair<const char*, SoundLoad> cases[] = {
        {"sound.wav", SoundLoad::Loaded},
        {"pipe.wav", SoundLoad::Missing},
        {"folder.wav", SoundLoad::Missing},
        {"no-such.wav", SoundLoad::Missing},
        {"note.wav", SoundLoad::NotPlayable},
        {"trailed.wav", SoundLoad::NotPlayable},  // a sound, then ten megabytes of anything
        {"huge.wav", SoundLoad::NotPlayable},     // two gigabytes, as its header says
    };
    for (const auto& [file, expected] : cases) {
        SoundLoad outcome = SoundLoad::Loaded;
        Mix_Chunk* chunk = loadWav(file, &outcome);
        EXPECT_EQ(outcome, expected) << file;
        EXPECT_EQ(chunk != nullptr, expected == SoundLoad::Loaded) << file;
        if (chunk != nullptr) Mix_FreeChunk(chunk);
    }
}

// Hundreds of damaged copies of sound files: bytes changed, sizes falsified,
// files cut short. Whatever loads is no bigger than a sound of that file's
// length could be once converted for the mixer; nothing stalls (the suite's
// time limit would end a stall).
TEST_F(WavLoadTest, NoDamagedFileStallsTheGameOrFillsItsMemory) {
    std::mt19937 random(20261216);
    const std::vector<Bytes> seeds = {makeWav({}), makeWav({1, 1, 8000, 8, 200}), aiffHeader(),
                                      vocWithFalseBlockLength()};
    int loaded = 0;
    for (int i = 0; i < 400; ++i) {
        Bytes bytes = seeds[i % seeds.size()];
        switch (random() % 4) {
            case 0:  // a few bytes changed anywhere
                for (int n = 1 + random() % 4; n > 0 && !bytes.empty(); --n)
                    bytes[random() % bytes.size()] = random() & 0xff;
                break;
            case 1:  // a size or rate field falsified
                if (bytes.size() >= 44) put32(bytes, std::vector<size_t>{4, 16, 24, 28, 40}[random() % 5],
                                              uint32_t(random()));
                break;
            case 2:  // cut short
                bytes.resize(random() % (bytes.size() + 1));
                break;
            default:  // a header field set to an extreme
                if (bytes.size() >= 44) put16(bytes, std::vector<size_t>{20, 22, 32, 34}[random() % 4],
                                              random() % 2 ? 0 : 0xffff);
                break;
        }
        writeBytes("sound.wav", bytes);
        Mix_Chunk* chunk = loadWav("sound.wav");
        if (chunk == nullptr) continue;
        ++loaded;
        // At worst 8-bit mono at 8000 Hz, made 16-bit stereo at 22050 Hz.
        EXPECT_LE(chunk->alen, bytes.size() * 12 + 4096) << "mutant " << i;
        Mix_FreeChunk(chunk);
    }
    EXPECT_GT(loaded, 0) << "the mutants should include playable files";
}

}  // namespace
