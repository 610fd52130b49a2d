#include "scenario_support.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/virtual_platform.h"
#include "sound/sound.h"

namespace {
Timeline* active = nullptr;
}

Timeline::Timeline() {
    active = this;
    setClockWatcher(&Timeline::onClockRead);
}

Timeline::~Timeline() {
    setClockWatcher(nullptr);
    active = nullptr;
}

void Timeline::at(Uint32 t, std::function<void()> action) {
    auto later = std::upper_bound(steps_.begin() + long(next_), steps_.end(), t,
                                  [](Uint32 time, const Step& s) { return time < s.t; });
    steps_.insert(later, Step{t, std::move(action)});
}

void Timeline::snapshotAt(Uint32 t) {
    at(t, [this, t] {
        snapshots_.push_back(takeSnapshot(t));
        snapshots_.back().t = virtualNow();
    });
}

void Timeline::giveUpAt(Uint32 t) {
    at(t, [t] { throw std::runtime_error("still running at " + std::to_string(t) + " ms"); });
}

void Timeline::everyRead(std::function<void(Uint32)> watcher) {
    watchers_.push_back(std::move(watcher));
}

void Timeline::onClockRead(Uint32 now) {
    Timeline* self = active;
    if (self == nullptr) return;
    while (self->next_ < self->steps_.size() && self->steps_[self->next_].t <= now) {
        // Copy first: an action may add steps.
        std::function<void()> action = self->steps_[self->next_++].action;
        action();
    }
    for (auto& watcher : self->watchers_) watcher(now);
}

Snapshot takeSnapshot(Uint32 now) {
    Snapshot s;
    s.t = now;
    s.state = game;
    s.musicPlaying = musicPlaying();
    if (Mix_QuerySpec(nullptr, nullptr, nullptr) != 0) s.cue = Mix_GetChunk(0);
    s.frames = virtualFrameCount();
    return s;
}

void holdKey(SDLKey key, Uint32 from, Uint32 to) {
    scheduleKey(from, key, true);
    scheduleKey(to, key, false);
}

void holdJoyButton(int button, Uint32 from, Uint32 to) {
    scheduleJoyButton(from, button, true);
    scheduleJoyButton(to, button, false);
}
