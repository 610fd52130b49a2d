#include "sound/sound.h"

#include "core/game_state.h"

namespace {

// SDL_mixer reports a closed device as zero open channels.
bool deviceOpen() { return Mix_QuerySpec(nullptr, nullptr, nullptr) != 0; }

}  // namespace

void playCue(Mix_Chunk* chunk) {
    if (chunk == nullptr || !deviceOpen()) return;
    Mix_PlayChannelTimed(CHANNEL_EFFECTS, chunk, 0, -1);
}

void startMusic() {
    if (game.sndMusic == nullptr || !deviceOpen()) return;
    Mix_PlayChannelTimed(CHANNEL_MUSIC, game.sndMusic, -1, -1);
}

void stopAllSound() {
    if (!deviceOpen()) return;
    Mix_HaltChannel(CHANNEL_EFFECTS);
    Mix_HaltChannel(CHANNEL_MUSIC);
}

void setMusic(int on) {
    if (on == 0) {
        game.musicOn = 0;
        if (deviceOpen()) Mix_HaltChannel(CHANNEL_MUSIC);
    } else {
        game.musicOn = 1;
        startMusic();
    }
}

void applyVolumeKeys() {
    if (buttonHeld(BTN_VOLUME_UP) && game.volume <= MIX_MAX_VOLUME - 1) {
        ++game.volume;
    } else if (buttonHeld(BTN_VOLUME_DOWN) && game.volume > 0) {
        --game.volume;
    } else {
        return;
    }
    if (!deviceOpen()) return;
    Mix_Volume(CHANNEL_EFFECTS, game.volume);
    Mix_Volume(CHANNEL_MUSIC, game.volume);
}

bool musicPlaying() { return deviceOpen() && Mix_Playing(CHANNEL_MUSIC) != 0; }
