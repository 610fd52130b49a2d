// Cues, music and volume: the volume keys' rules, and every sound call being
// harmless without a device or without the sound files.

#include <gtest/gtest.h>

#include <cstdlib>

#include "core/game_state.h"
#include "sound/sound.h"
#include "test_support.h"

namespace {

class SoundTest : public ::testing::Test {
protected:
    // Each case opens the device itself, or runs without one.
    void SetUp() override {
        closeTestAudio();
        resetGame();
        // No sound loaded unless a case loads one.
        for (Mix_Chunk** chunk : {&game.sndSelect, &game.sndLose, &game.sndWin, &game.sndRotate,
                                  &game.sndClosed, &game.sndMusic})
            *chunk = nullptr;
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    void TearDown() override { closeTestAudio(); }
    static void openDevice() {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0);
        ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 128), 0);
        Mix_AllocateChannels(8);
    }
};

struct VolumeCase {
    int start;
    bool up, down;
    int expected;
};

const VolumeCase VOLUME_CASES[] = {
    {128, true, false, 128},  // already at the top
    {0, false, true, 0},      // already at the bottom
    {127, true, false, 128},
    {1, false, true, 0},
    {64, true, true, 65},     // up wins
    {128, true, true, 127},   // up cannot act, so down does
    {64, false, false, 64},
};

TEST_F(SoundTest, VolumeKeysStepOnceWithinBounds) {
    openDevice();
    for (const VolumeCase& c : VOLUME_CASES) {
        game.volume = c.start;
        game.buttons[BTN_VOLUME_UP] = c.up;
        game.buttons[BTN_VOLUME_DOWN] = c.down;
        applyVolumeKeys();
        EXPECT_EQ(game.volume, c.expected) << c.start << " up " << c.up << " down " << c.down;
    }
}

TEST_F(SoundTest, AVolumeChangeReachesBothChannels) {
    openDevice();
    game.buttons[BTN_VOLUME_DOWN] = 1;
    for (int i = 0; i < 28; ++i) applyVolumeKeys();
    EXPECT_EQ(game.volume, 100);
    EXPECT_EQ(Mix_Volume(CHANNEL_EFFECTS, -1), 100);
    EXPECT_EQ(Mix_Volume(CHANNEL_MUSIC, -1), 100);
    EXPECT_EQ(Mix_Volume(2, -1), MIX_MAX_VOLUME);
}

TEST_F(SoundTest, MusicLoopsOnItsChannelUntilSwitchedOff) {
    openDevice();
    game.sndMusic = Mix_LoadWAV(SPARKWIRE_RUN_DIR "/sounds/bgm.wav");
    ASSERT_NE(game.sndMusic, nullptr);
    setMusic(1);
    EXPECT_EQ(game.musicOn, 1);
    EXPECT_TRUE(musicPlaying());
    EXPECT_EQ(Mix_Playing(CHANNEL_EFFECTS), 0);
    setMusic(0);
    EXPECT_EQ(game.musicOn, 0);
    EXPECT_FALSE(musicPlaying());
    startMusic();
    EXPECT_TRUE(musicPlaying());
    stopAllSound();
    EXPECT_FALSE(musicPlaying());
    Mix_FreeChunk(game.sndMusic);
    game.sndMusic = nullptr;
}

TEST_F(SoundTest, CuesPlayOnTheEffectsChannel) {
    openDevice();
    Mix_Chunk* cue = Mix_LoadWAV(SPARKWIRE_RUN_DIR "/sounds/win.wav");
    ASSERT_NE(cue, nullptr);
    playCue(cue);
    EXPECT_EQ(Mix_Playing(CHANNEL_EFFECTS), 1);
    EXPECT_EQ(Mix_Playing(CHANNEL_MUSIC), 0);
    stopAllSound();
    EXPECT_EQ(Mix_Playing(CHANNEL_EFFECTS), 0);
    Mix_FreeChunk(cue);
}

// Every call must be harmless when nothing loaded, with or without a device.
void callEverything() {
    playCue(nullptr);
    playCue(game.sndWin);
    startMusic();
    setMusic(1);
    EXPECT_EQ(game.musicOn, 1);
    EXPECT_FALSE(musicPlaying());
    setMusic(0);
    EXPECT_EQ(game.musicOn, 0);
    stopAllSound();
    game.buttons[BTN_VOLUME_DOWN] = 1;
    applyVolumeKeys();
    EXPECT_EQ(game.volume, 127);
}

TEST_F(SoundTest, EveryCallIsHarmlessWithoutTheSoundFiles) {
    openDevice();
    callEverything();
}

TEST_F(SoundTest, EveryCallIsHarmlessWithoutADevice) {
    callEverything();
}

TEST_F(SoundTest, EveryCallIsHarmlessAfterTheDeviceClosed) {
    openDevice();
    game.sndMusic = Mix_LoadWAV(SPARKWIRE_RUN_DIR "/sounds/bgm.wav");
    Mix_FreeChunk(game.sndMusic);
    game.sndMusic = nullptr;
    Mix_CloseAudio();
    callEverything();
}

}  // namespace
