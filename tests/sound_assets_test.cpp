// The six sound files the game loads at start-up: in the exact format the
// mixer is opened with, loadable whole by SDL_mixer, as long as their moment
// in the game, never clipping, free of DC, silent at their edges so none
// clicks, the music a whole number of bars that comes round without a seam,
// and the generator writing the same bytes every time it runs.

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <string>
#include <vector>

// The tempo and form of the music loop, as the generator writes it.
#include "../tools/soundgen/score.h"
#include "sound/game_sounds.h"

namespace {

constexpr int kRate = 22050;
constexpr double kFullScale = 32768.0;
constexpr double kPi = 3.14159265358979323846;

struct SoundCase {
    const char* name;
    double minSeconds;
    double maxSeconds;
};

// Every sound and the length its moment in the game calls for.
const SoundCase kSounds[] = {
    {"select", 0.05, 0.20},  // a short bright blip on the menu's start entry
    {"rotate", 0.03, 0.12},  // a click on every turn of a tile, often many a second
    {"closed", 0.30, 0.50},  // the zap of a closed circuit, inside its 100 ms show and after
    {"win", 0.80, 1.30},     // the stage-clear arpeggio
    {"lose", 1.00, 1.50},    // the game-over phrase
    {"bgm", 20.0, 45.0},     // the music loop
};

// Failures name the sound rather than dumping the case's bytes.
void PrintTo(const SoundCase& c, std::ostream* out) { *out << c.name; }

// The game's sounds by name, in the order the game loads them.
const std::vector<const char*> kNames = [] {
    std::vector<const char*> names;
    for (const GameSound& sound : GAME_SOUNDS) names.push_back(sound.name);
    return names;
}();

std::string runFolderSound(const std::string& name) {
    return std::string(SPARKWIRE_RUN_DIR) + "/sounds/" + name + ".wav";
}

std::vector<std::uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::uint32_t le16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8;
}

std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at) { return le16(b, at) | le16(b, at + 2) << 16; }

// A WAV file read chunk by chunk, without trusting a fixed header layout.
struct Wav {
    std::string fault;  // empty when the file parsed
    std::size_t fileBytes = 0;
    std::uint32_t formatTag = 0;
    std::uint32_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint32_t byteRate = 0;
    std::uint32_t blockAlign = 0;
    std::uint32_t bitsPerSample = 0;
    std::uint32_t dataBytes = 0;
    std::vector<std::int16_t> samples;  // interleaved left, right

    std::size_t frames() const { return samples.size() / 2; }
    int at(std::size_t frame, int channel) const { return samples[frame * 2 + static_cast<std::size_t>(channel)]; }
    double seconds() const { return static_cast<double>(frames()) / kRate; }
};

Wav parseWav(const std::vector<std::uint8_t>& b) {
    Wav wav;
    wav.fileBytes = b.size();
    auto tag = [&](std::size_t at) { return std::string(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at) + 4); };
    if (b.size() < 12 || tag(0) != "RIFF" || tag(8) != "WAVE") {
        wav.fault = "not a RIFF WAVE file";
        return wav;
    }
    if (le32(b, 4) != b.size() - 8) {
        wav.fault = "RIFF size does not match the file";
        return wav;
    }
    bool haveFormat = false;
    bool haveData = false;
    std::size_t at = 12;
    while (at + 8 <= b.size()) {
        const std::string id = tag(at);
        const std::size_t size = le32(b, at + 4);
        const std::size_t body = at + 8;
        if (body + size > b.size()) {
            wav.fault = "chunk '" + id + "' runs past the end of the file";
            return wav;
        }
        if (id == "fmt " && size >= 16) {
            wav.formatTag = le16(b, body);
            wav.channels = le16(b, body + 2);
            wav.sampleRate = le32(b, body + 4);
            wav.byteRate = le32(b, body + 8);
            wav.blockAlign = le16(b, body + 12);
            wav.bitsPerSample = le16(b, body + 14);
            haveFormat = true;
        } else if (id == "data") {
            wav.dataBytes = static_cast<std::uint32_t>(size);
            for (std::size_t i = 0; i + 1 < size; i += 2)
                wav.samples.push_back(static_cast<std::int16_t>(le16(b, body + i)));
            haveData = true;
        }
        at = body + size + (size & 1);
    }
    if (!haveFormat || !haveData) wav.fault = "missing fmt or data chunk";
    return wav;
}

// Each file is read once per test process.
const Wav& sound(const std::string& name) {
    static std::map<std::string, Wav> loaded;
    auto found = loaded.find(name);
    if (found == loaded.end()) found = loaded.emplace(name, parseWav(readBytes(runFolderSound(name)))).first;
    return found->second;
}

double dbfs(double magnitude) { return 20.0 * std::log10(magnitude / kFullScale); }

int peakOf(const Wav& wav) {
    int peak = 0;
    for (std::int16_t s : wav.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

// Runs the generator into `folder` and returns its exit status.
int runGenerator(const std::string& folder) {
    const std::string command = std::string("'") + SPARKWIRE_SOUNDGEN + "' '" + folder + "' 2>/dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct TempFolder {
    TempFolder() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/sparkwire-sounds-XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (mkdtemp(buffer.data()) != nullptr) path = buffer.data();
    }
    ~TempFolder() {
        if (path.empty()) return;
        for (const char* name : kNames) std::remove((path + "/" + name + ".wav").c_str());
        rmdir(path.c_str());
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::string path;
};

class SoundFile : public ::testing::TestWithParam<SoundCase> {
protected:
    // The mixer is opened exactly as the game opens it, on the dummy driver.
    static void SetUpTestSuite() {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        SDL_Init(SDL_INIT_AUDIO);
        mixerOpen = Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 128) == 0;
    }
    static void TearDownTestSuite() {
        if (mixerOpen) Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        mixerOpen = false;
    }
    const Wav& wav() const { return sound(GetParam().name); }
    static bool mixerOpen;
};

bool SoundFile::mixerOpen = false;

TEST_P(SoundFile, IsStereo16BitPcmAtTheMixerRate) {
    const Wav& w = wav();
    ASSERT_EQ(w.fault, "");
    EXPECT_EQ(w.formatTag, 1u) << "PCM";
    EXPECT_EQ(w.channels, 2u);
    EXPECT_EQ(w.sampleRate, 22050u);
    EXPECT_EQ(w.bitsPerSample, 16u);
    EXPECT_EQ(w.blockAlign, 4u);
    EXPECT_EQ(w.byteRate, 22050u * 4u);
    EXPECT_EQ(w.dataBytes % 4u, 0u) << "whole frames only";
    EXPECT_EQ(w.samples.size() * 2u, w.dataBytes);
}

TEST_P(SoundFile, LoadsWholeIntoTheMixerWithoutConversion) {
    ASSERT_TRUE(SoundFile::mixerOpen) << Mix_GetError();
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    ASSERT_NE(Mix_QuerySpec(&rate, &format, &channels), 0);
    ASSERT_EQ(rate, 22050);
    ASSERT_EQ(format, AUDIO_S16LSB);
    ASSERT_EQ(channels, 2);

    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromFile(runFolderSound(GetParam().name).c_str(), "rb"), 1);
    ASSERT_NE(chunk, nullptr) << Mix_GetError();
    // With the file already in the mixer's format the chunk is its samples, byte for byte.
    EXPECT_EQ(chunk->alen, wav().dataBytes);
    Mix_FreeChunk(chunk);
}

TEST_P(SoundFile, LastsAsLongAsItsMoment) {
    const Wav& w = wav();
    ASSERT_EQ(w.fault, "");
    EXPECT_GE(w.seconds(), GetParam().minSeconds);
    EXPECT_LE(w.seconds(), GetParam().maxSeconds);
}

TEST_P(SoundFile, PeaksBelowFullScaleYetIsClearlyAudible) {
    const Wav& w = wav();
    ASSERT_EQ(w.fault, "");
    const int peak = peakOf(w);
    EXPECT_LE(dbfs(peak), -0.5) << "peak " << peak;
    EXPECT_GE(dbfs(peak), -12.0) << "peak " << peak;
}

TEST_P(SoundFile, CarriesNoDcOffset) {
    const Wav& w = wav();
    ASSERT_EQ(w.fault, "");
    ASSERT_GT(w.frames(), 0u);
    for (int channel = 0; channel < 2; ++channel) {
        double sum = 0.0;
        for (std::size_t i = 0; i < w.frames(); ++i) sum += w.at(i, channel);
        EXPECT_LT(std::fabs(sum / static_cast<double>(w.frames())), 0.001 * kFullScale) << "channel " << channel;
    }
}

// A sound that starts or stops away from zero clicks as it starts or stops.
TEST_P(SoundFile, StartsAndEndsAtSilence) {
    const Wav& w = wav();
    ASSERT_EQ(w.fault, "");
    ASSERT_GT(w.frames(), 0u);
    const int nearZero = static_cast<int>(0.01 * kFullScale);
    for (int channel = 0; channel < 2; ++channel) {
        EXPECT_LE(std::abs(w.at(0, channel)), nearZero) << "first sample, channel " << channel;
        EXPECT_LE(std::abs(w.at(w.frames() - 1, channel)), nearZero) << "last sample, channel " << channel;
    }
}

INSTANTIATE_TEST_SUITE_P(EverySound, SoundFile, ::testing::ValuesIn(kSounds),
                         [](const ::testing::TestParamInfo<SoundCase>& info) { return std::string(info.param.name); });

TEST(MusicLoop, IsAWholeNumberOfBars) {
    const Wav& w = sound("bgm");
    ASSERT_EQ(w.fault, "");
    EXPECT_EQ(w.frames(), synth::kLoopFrames);
    EXPECT_EQ(w.frames() % synth::kFramesPerBar, 0u);
    // Bars of four beats at a tempo between 90 and 180 beats a minute.
    const double beatsPerMinute = 4.0 * 60.0 * kRate / static_cast<double>(synth::kFramesPerBar);
    EXPECT_GE(beatsPerMinute, 90.0);
    EXPECT_LE(beatsPerMinute, 180.0);
}

// Played as a looping chunk, the last frame is followed by the first.
TEST(MusicLoop, ComesRoundWithoutAJump) {
    const Wav& w = sound("bgm");
    ASSERT_EQ(w.fault, "");
    ASSERT_GT(w.frames(), 1u);
    for (int channel = 0; channel < 2; ++channel) {
        const int jump = std::abs(w.at(0, channel) - w.at(w.frames() - 1, channel));
        EXPECT_LE(jump, static_cast<int>(0.01 * kFullScale)) << "channel " << channel;
    }
}

TEST(MusicLoop, NoBarFallsSilent) {
    const Wav& w = sound("bgm");
    ASSERT_EQ(w.fault, "");
    for (std::size_t bar = 0; bar + 1 <= w.frames() / synth::kFramesPerBar; ++bar) {
        double energy = 0.0;
        for (std::size_t i = bar * synth::kFramesPerBar; i < (bar + 1) * synth::kFramesPerBar; ++i)
            for (int channel = 0; channel < 2; ++channel) energy += static_cast<double>(w.at(i, channel)) * w.at(i, channel);
        const double rms = std::sqrt(energy / (2.0 * synth::kFramesPerBar));
        EXPECT_GT(dbfs(rms), -35.0) << "bar " << bar;
    }
}

// Bass and kick below 150 Hz, hats and cymbals above 5 kHz, and the two
// sides of the stereo field different from each other.
TEST(MusicLoop, SpansTheSpectrumAndTheStereoField) {
    const Wav& w = sound("bgm");
    ASSERT_EQ(w.fault, "");
    auto coefficient = [](double hz) { return std::exp(-2.0 * kPi * hz / kRate); };
    const double low = coefficient(150.0);
    const double high = coefficient(5000.0);
    double lowState = 0.0, highState = 0.0;
    double total = 0.0, lowEnergy = 0.0, highEnergy = 0.0, mid = 0.0, side = 0.0;
    for (std::size_t i = 0; i < w.frames(); ++i) {
        const double m = 0.5 * (w.at(i, 0) + w.at(i, 1));
        const double s = 0.5 * (w.at(i, 0) - w.at(i, 1));
        lowState = (1.0 - low) * m + low * lowState;
        highState = (1.0 - high) * m + high * highState;
        total += m * m;
        lowEnergy += lowState * lowState;
        highEnergy += (m - highState) * (m - highState);
        mid += m * m;
        side += s * s;
    }
    ASSERT_GT(total, 0.0);
    EXPECT_GT(10.0 * std::log10(lowEnergy / total), -12.0) << "bass and kick";
    EXPECT_GT(10.0 * std::log10(highEnergy / total), -35.0) << "hats and cymbals";
    EXPECT_GT(10.0 * std::log10(side / mid), -30.0) << "stereo width";
}

TEST(SoundSet, FitsInFourMegabytes) {
    std::size_t total = 0;
    for (const char* name : kNames) {
        struct stat info {};
        ASSERT_EQ(stat(runFolderSound(name).c_str(), &info), 0) << name;
        total += static_cast<std::size_t>(info.st_size);
    }
    EXPECT_LT(total, 4000000u);
}

TEST(SoundGenerator, WritesTheSameBytesEveryTime) {
    TempFolder first;
    TempFolder second;
    ASSERT_FALSE(first.path.empty());
    ASSERT_FALSE(second.path.empty());
    ASSERT_EQ(runGenerator(first.path), 0);
    ASSERT_EQ(runGenerator(second.path), 0);
    for (const char* name : kNames) {
        const std::vector<std::uint8_t> a = readBytes(first.path + "/" + name + ".wav");
        const std::vector<std::uint8_t> b = readBytes(second.path + "/" + name + ".wav");
        ASSERT_FALSE(a.empty()) << name;
        EXPECT_TRUE(a == b) << name << " differs between two runs";
        EXPECT_TRUE(a == readBytes(runFolderSound(name))) << name << " differs from the build's copy";
    }
}

// The build must stop rather than leave the run folder without its sounds.
TEST(SoundGenerator, FailsWhenItCannotWrite) {
    TempFolder folder;
    ASSERT_FALSE(folder.path.empty());
    EXPECT_NE(runGenerator(folder.path + "/no-such-folder"), 0);
}

}  // namespace
