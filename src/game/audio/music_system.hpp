// Plays the game's background music: one looping voice per tagged entry, made when the music system
// starts; entries marked to play on start begin at once and loop for the whole run. The music bus is
// muted by a persisted switch and while an advert plays. Lives in the start-up scene and survives every
// scene load; `Instance` is the one live music system, and a second one destroys itself. The play
// controls are static and address a music by tag.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio_mixer.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/component.hpp"
#include "engine/event.hpp"
#include "game/audio/music_info.hpp"
#include "game/audio/muted_bus.hpp"

namespace game {

class MusicSystem : public engine::Component {
public:
    static constexpr const char* MUSIC_MUTE_SETTINGS_STRING = "MusicMuted";
    static constexpr const char* MUSIC_AUDIOMIXER_STRING = "MusicVolume";

    /// The one live music system of the current runtime, or null.
    static MusicSystem* Instance();

    /// The voice of a tag; null (and an error logged) without a music system or such a tag.
    static engine::AudioSource* GetSource(const std::string& name);
    static void Play(const std::string& name);
    static void Pause(const std::string& name);
    static void Stop(const std::string& name);
    static void UpdateVolume(const std::string& name, float newVolume);
    /// The tag's voice volume, or -1 when there is no such voice.
    static float GetVolume(const std::string& name);

    /// The music bus; its mixer owns "MusicVolume".
    engine::AudioMixerGroup* audioMixerGroup = nullptr;
    /// The music entries.
    std::vector<MusicInfo> Musics;
    /// Adds entries read after the system woke; once it has started, their voices are made (and the
    /// ones to play on start begin) at once.
    void AdoptMusics(std::vector<MusicInfo> musics);

    /// Whether the music mute switch is on.
    bool IsMuted() const;
    /// Sets the bus and stores the switch at once.
    void SetIsMuted(bool muted);

    float initialVolume() const { return _bus.initialVolume(); }
    const std::map<std::string, engine::AudioSource*>& sources() const { return _sources; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    /// The looping voice of one entry, playing when the entry says so; faults are logged.
    void SetUpVoice(const MusicInfo& info);

    bool _inCharge = false;
    bool _started = false;
    MutedBus _bus{MUSIC_MUTE_SETTINGS_STRING, MUSIC_AUDIOMIXER_STRING};
    std::map<std::string, engine::AudioSource*> _sources;
};

}  // namespace game
