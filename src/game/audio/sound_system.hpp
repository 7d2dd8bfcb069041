// Plays the game's sound effects by name. Each name is a group of variants in the catalogue; a play picks
// a variant, draws a pitch from its range and layers it as a one-shot on a pooled voice. A name holds at
// most its cap of voices: at the cap its oldest voice is taken again without being stopped. Voices that
// have fallen silent go back to a shared idle pool once per frame, in the order the name received them.
// The sound-effects bus is muted by a persisted switch and while an advert plays. Lives in the start-up
// scene for the whole run; `Instance` is the one live sound system, and a second one destroys itself.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/audio/audio_mixer.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/component.hpp"
#include "engine/event.hpp"
#include "engine/object_store.hpp"
#include "game/audio/muted_bus.hpp"
#include "game/audio/sound_pack_so.hpp"

namespace game {

class SoundSystem : public engine::Component {
public:
    static constexpr const char* SFX_MUTE_SETTINGS_STRING = "SFXMuted";
    static constexpr const char* SFX_AUDIOMIXER_STRING = "SFXVolume";

    /// The one live sound system of the current runtime, or null.
    static SoundSystem* Instance();

    /// Plays one variant of the named sound; does nothing without a sound system or such a name.
    static void Play(const std::string& soundName);
    /// Raised for every sound the game asks for, before any voice is chosen (also without a sound system,
    /// so tests and the headless runner can follow what the game plays).
    static engine::Event<const std::string&>& Played();

    /// The catalogue.
    std::shared_ptr<SoundPackSO> soundPackSO;
    /// Takes a catalogue that was read after the system woke (it plays nothing until then).
    void AdoptPack(std::shared_ptr<SoundPackSO> pack);
    /// Template from which new voices are made; a plain voice when none is set.
    std::shared_ptr<engine::Template> voiceTemplate;
    /// The bus every voice outputs to; its mixer owns "SFXVolume".
    engine::AudioMixerGroup* audioMixerGroup = nullptr;

    /// Whether the mute switch is on.
    bool IsMuted() const;
    /// Sets the bus and stores the switch at once.
    void SetIsMuted(bool muted);

    /// The bus level read at start-up, in dB.
    float initialVolume() const { return _bus.initialVolume(); }
    /// Voices given to `soundName`, oldest first.
    const std::deque<engine::AudioSource*>* AssignedSources(const std::string& soundName) const;
    const std::deque<engine::AudioSource*>& availableSources() const { return _availableSources; }
    /// Every voice ever made, in creation order.
    int VoiceCount() const { return _voiceCount; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void PlayEffect(SoundEffectGroup& group, const std::string& soundName);
    std::deque<engine::AudioSource*>& QueueOf(const std::string& soundName);
    /// A queue for each name of the catalogue.
    void QueueCatalogue();
    engine::AudioSource* TakeFreeVoice();
    engine::AudioSource* MakeNewVoice();

    bool _inCharge = false;
    MutedBus _bus{SFX_MUTE_SETTINGS_STRING, SFX_AUDIOMIXER_STRING};
    /// Per name, in catalogue order; looked up through _queueIndex.
    std::vector<std::pair<std::string, std::deque<engine::AudioSource*>>> _assignedSources;
    std::unordered_map<std::string, std::size_t> _queueIndex;
    std::deque<engine::AudioSource*> _availableSources;
    int _voiceCount = 0;
};

}  // namespace game
