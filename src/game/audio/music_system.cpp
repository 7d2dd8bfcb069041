// Tagged music voices.
#include "game/audio/music_system.hpp"

#include "engine/game_object.hpp"
#include "engine/log.hpp"
#include "engine/runtime.hpp"

namespace game {

namespace {
// Keeps one music system in charge per runtime and turns its tagged entries into looping voices.
// Awake claims the runtime's slot and attaches the bus, Start makes a voice for each valid entry
// gathered so far, and the static controls find their voice through GetSource, which goes by the
// slot. A duplicate never gets `_inCharge`, so its Start and OnDestroy leave the bus and the slot
// alone.
engine::RuntimeLocal<MusicSystem*> gInstance;
}

MusicSystem* MusicSystem::Instance() {
    return gInstance.get();
}

void MusicSystem::Awake() {
    if (MusicSystem* live = Instance(); live && live != this) {
        engine::log::Warning("MusicSystem: Multiple instances detected, destroying self.");
        runtime().Destroy(gameObject());
        return;
    }
    gInstance.get() = this;
    _inCharge = true;

    _bus.Attach(audioMixerGroup);

    runtime().DontDestroyOnLoad(gameObject());
}

void MusicSystem::Start() {
    if (!_inCharge)
        return;
    // From here on AdoptMusics makes voices itself. Entries adopted earlier are only stored, and
    // the loop below picks them up, so each entry is set up once.
    _started = true;
    for (const MusicInfo& info : Musics)
        SetUpVoice(info);
}

void MusicSystem::AdoptMusics(std::vector<MusicInfo> musics) {
    for (MusicInfo& info : musics) {
        Musics.push_back(std::move(info));
        // The entry is read back from `Musics` because `info` has just been moved from.
        if (_started)
            SetUpVoice(Musics.back());
    }
}

void MusicSystem::SetUpVoice(const MusicInfo& info) {
    // A tag of blanks is a tag; only an empty one is missing.
    if (!info.music || info.tag.empty()) {
        engine::log::Error("Info on a music is missing so it was not initialized");
        return;
    }
    if (_sources.contains(info.tag)) {
        // Tags must be unique; the first entry of a tag keeps it.
        engine::log::Error(info.tag + ": a music with this tag is already set up");
        return;
    }
    auto* voice = gameObject()->AddComponent<engine::AudioSource>();
    // Play on awake is off so that the entry's own flag, read once the clip, loop and bus are set,
    // decides whether the voice starts.
    voice->SetPlayOnAwake(false);
    voice->SetVolume(info.volume);
    voice->SetClip(info.music);
    voice->SetLoop(true);
    voice->SetOutputAudioMixerGroup(audioMixerGroup);
    if (info.playOnAwake)
        voice->Play();
    _sources.emplace(info.tag, voice);
}

void MusicSystem::OnDestroy() {
    if (!_inCharge)
        return;
    _bus.Detach();
    // The slot is emptied only while it still points here, so a later holder would not be wiped.
    if (gInstance.get() == this)
        gInstance.get() = nullptr;
}

bool MusicSystem::IsMuted() const {
    return _bus.IsMuted();
}

void MusicSystem::SetIsMuted(bool muted) {
    _bus.SetIsMuted(muted);
}

engine::AudioSource* MusicSystem::GetSource(const std::string& name) {
    MusicSystem* self = Instance();
    if (!self) {
        engine::log::Error("Music system not initialized");
        return nullptr;
    }
    auto it = self->_sources.find(name);
    if (it != self->_sources.end())
        return it->second;
    engine::log::Error(name + " could not be found in the music system");
    return nullptr;
}

void MusicSystem::Play(const std::string& name) {
    if (engine::AudioSource* s = GetSource(name))
        s->Play();
}

void MusicSystem::Pause(const std::string& name) {
    if (engine::AudioSource* s = GetSource(name))
        s->Pause();
}

void MusicSystem::Stop(const std::string& name) {
    if (engine::AudioSource* s = GetSource(name))
        s->Stop();
}

void MusicSystem::UpdateVolume(const std::string& name, float newVolume) {
    if (engine::AudioSource* s = GetSource(name))
        s->SetVolume(newVolume);
}

float MusicSystem::GetVolume(const std::string& name) {
    engine::AudioSource* s = GetSource(name);
    return s ? s->volume() : -1.0f;
}

}  // namespace game
