#pragma once
// In-process scenarios: a play loop runs on the virtual clock while a
// timeline changes the state at chosen times and takes snapshots of it.

#include <SDL.h>
#include <SDL_mixer.h>

#include <functional>
#include <vector>

#include "core/game_state.h"

struct Snapshot {
    Uint32 t = 0;
    GameState state;
    bool musicPlaying = false;
    Mix_Chunk* cue = nullptr;  // the cue started last on the effects channel
    uint32_t frames = 0;
};

class Timeline {
public:
    Timeline();
    ~Timeline();
    Timeline(const Timeline&) = delete;
    Timeline& operator=(const Timeline&) = delete;

    // Runs action at the first clock read at or after t.
    void at(Uint32 t, std::function<void()> action);
    // Takes a snapshot at the first clock read at or after t.
    void snapshotAt(Uint32 t);
    // Ends a scenario that is still running at t by throwing out of the game:
    // a test that goes wrong fails instead of hanging.
    void giveUpAt(Uint32 t);
    // Runs watcher on every clock read.
    void everyRead(std::function<void(Uint32)> watcher);

    const std::vector<Snapshot>& snapshots() const { return snapshots_; }
    const Snapshot& snapshot(size_t i) const { return snapshots_.at(i); }

private:
    struct Step {
        Uint32 t;
        std::function<void()> action;
    };
    static void onClockRead(Uint32 now);
    std::vector<Step> steps_;  // kept in time order
    size_t next_ = 0;
    std::vector<Snapshot> snapshots_;
    std::vector<std::function<void(Uint32)>> watchers_;
};

Snapshot takeSnapshot(Uint32 now);

// Presses and releases: the key is held from `from` until `to`.
void holdKey(SDLKey key, Uint32 from, Uint32 to);
void holdJoyButton(int button, Uint32 from, Uint32 to);
