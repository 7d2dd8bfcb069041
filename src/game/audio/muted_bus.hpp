// A mixer bus with a persisted mute switch, as the sound system and the music system each have one: the
// switch lives in the preference store (1 muted), the bus is set to -80 dB when muted and back to the
// level read at start-up otherwise, and an advert mutes it until it ends (the last of overlapping ones),
// then the switch decides again; the switch set during an advert is stored and waits for its end.
#pragma once

#include "engine/event.hpp"

namespace engine {
class AudioMixerGroup;
}

namespace game {

class MutedBus {
public:
    /// `prefKey` holds the switch; `mixerParameter` is the bus level in decibels.
    MutedBus(const char* prefKey, const char* mixerParameter)
        : prefKey_(prefKey), parameter_(mixerParameter) {}
    MutedBus(const MutedBus&) = delete;
    MutedBus& operator=(const MutedBus&) = delete;
    ~MutedBus() { Detach(); }

    /// Reads the start-up level of `group`'s bus, applies the switch and follows adverts from now on.
    void Attach(engine::AudioMixerGroup* group);
    /// Stops following adverts.
    void Detach();

    /// The stored switch; off when never written.
    bool IsMuted() const;
    /// Sets the bus, stores the switch and saves the store at once.
    void SetIsMuted(bool muted);
    float initialVolume() const { return initialVolume_; }

private:
    void SetBusMuted(bool muted);

    const char* prefKey_;
    const char* parameter_;
    engine::AudioMixerGroup* group_ = nullptr;
    float initialVolume_ = 0.0f;
    bool attached_ = false;
    /// Adverts started and not yet stopped since attaching.
    int advertsShowing_ = 0;
    // The advert events belong to the runtime and outlive the bus.
    engine::ScopedConnection adStart_;
    engine::ScopedConnection adStop_;
};

}  // namespace game
