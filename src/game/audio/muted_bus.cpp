// The mute switch of one bus.
#include "game/audio/muted_bus.hpp"

#include "engine/audio/audio_mixer.hpp"
#include "engine/preference_store.hpp"
#include "game/services/olvane_sdk_behaviour.hpp"

namespace game {

// Drives one mixer parameter from two sources, the stored switch and a count of running adverts,
// which meet in SetBusMuted. Attach must read the start-up level before it first sets the bus, or
// a stored mute would make silence the level to return to. With two overlapping adverts the count
// goes 2, 1, 0, and only at 0 does the stored switch decide. Detach zeroes the count, since later
// stop events go unheard.
void MutedBus::Attach(engine::AudioMixerGroup* group) {
    group_ = group;
    if (group_ && group_->audioMixer())
        group_->audioMixer()->GetFloat(parameter_, initialVolume_);
    SetBusMuted(IsMuted());
    adStart_ = OlvaneSDKBehaviour::OnAdStart().SubscribeScoped([this] {
        ++advertsShowing_;
        SetBusMuted(true);
    });
    adStop_ = OlvaneSDKBehaviour::OnAdStop().SubscribeScoped([this] {
        if (advertsShowing_ > 0)
            --advertsShowing_;
        SetBusMuted(IsMuted());
    });
    attached_ = true;
}

void MutedBus::Detach() {
    if (!attached_)
        return;
    adStart_.Disconnect();
    adStop_.Disconnect();
    advertsShowing_ = 0;
    attached_ = false;
}

bool MutedBus::IsMuted() const {
    return engine::CurrentPrefs().GetInt(prefKey_, 0) == 1;
}

void MutedBus::SetIsMuted(bool muted) {
    SetBusMuted(muted);
    auto& prefs = engine::CurrentPrefs();
    prefs.SetInt(prefKey_, muted ? 1 : 0);
    prefs.Save();
}

void MutedBus::SetBusMuted(bool muted) {
    // An advert keeps the bus silent, whatever the switch says meanwhile, until the last one has ended.
    muted = muted || advertsShowing_ > 0;
    if (group_ && group_->audioMixer())
        group_->audioMixer()->SetFloat(parameter_, muted ? engine::kSilenceDb : initialVolume_);
}

}  // namespace game
