// Named sound effects on pooled voices.
#include "game/audio/sound_system.hpp"

#include "engine/game_object.hpp"
#include "engine/log.hpp"
#include "engine/runtime.hpp"

namespace game {

namespace {
// Plays sounds by name on voices that move between per-name queues and a shared idle pool. Play
// looks the name up in the catalogue, PlayEffect picks the variant and takes a voice from the
// pool, a new object or the name's own queue, and Update returns silent voices to the pool. A
// voice sits in one queue or in the pool, not in both. Only the instance that claimed the slot in
// Awake attaches the bus and queues the catalogue.
engine::RuntimeLocal<SoundSystem*> gInstance;
}

SoundSystem* SoundSystem::Instance() {
    return gInstance.get();
}

void SoundSystem::Awake() {
    if (SoundSystem* live = Instance(); live && live != this) {
        engine::log::Warning("SoundSystem: Multiple instances detected, destroying self.");
        runtime().Destroy(gameObject());
        return;
    }
    gInstance.get() = this;
    _inCharge = true;

    _bus.Attach(audioMixerGroup);

    QueueCatalogue();
    runtime().DontDestroyOnLoad(gameObject());
}

void SoundSystem::AdoptPack(std::shared_ptr<SoundPackSO> pack) {
    soundPackSO = std::move(pack);
    // Before Awake the pack is only stored, and Awake queues its names.
    if (_inCharge)
        QueueCatalogue();
}

void SoundSystem::QueueCatalogue() {
    // The queues come in the catalogue's order (names already given a queue keep theirs).
    if (soundPackSO) {
        for (const auto& group : soundPackSO->soundEffectGroups)
            QueueOf(group->name);
    }
}

void SoundSystem::OnDestroy() {
    if (!_inCharge)
        return;
    _bus.Detach();
    if (gInstance.get() == this)
        gInstance.get() = nullptr;
}

bool SoundSystem::IsMuted() const {
    return _bus.IsMuted();
}

void SoundSystem::SetIsMuted(bool muted) {
    _bus.SetIsMuted(muted);
}

// Finds the queue of a name, or adds an empty one at the end. The reference points into a vector,
// so a later call that adds a name can invalidate it.
std::deque<engine::AudioSource*>& SoundSystem::QueueOf(const std::string& soundName) {
    auto it = _queueIndex.find(soundName);
    if (it == _queueIndex.end()) {
        // Names that repeat in the catalogue share the queue of their first group.
        it = _queueIndex.emplace(soundName, _assignedSources.size()).first;
        _assignedSources.emplace_back(soundName, std::deque<engine::AudioSource*>{});
    }
    return _assignedSources[it->second].second;
}

const std::deque<engine::AudioSource*>* SoundSystem::AssignedSources(const std::string& soundName) const {
    auto it = _queueIndex.find(soundName);
    return it == _queueIndex.end() ? nullptr : &_assignedSources[it->second].second;
}

engine::Event<const std::string&>& SoundSystem::Played() {
    static engine::RuntimeLocal<engine::Event<const std::string&>> played;
    return played.get();
}

void SoundSystem::Play(const std::string& soundName) {
    Played().Invoke(soundName);
    SoundSystem* self = Instance();
    if (!self || !self->soundPackSO)
        return;
    SoundEffectGroup* group = self->soundPackSO->Find(soundName);
    if (!group)
        return;
    self->PlayEffect(*group, soundName);
}

void SoundSystem::PlayEffect(SoundEffectGroup& group, const std::string& soundName) {
    SoundEffect* effect = group.GetEffect();
    if (!effect || !effect->audioClip)
        return;
    std::deque<engine::AudioSource*>& queue = QueueOf(soundName);
    engine::AudioSource* voice = nullptr;
    // An empty queue always gets a voice, so a cap below 1 still plays (as if it were 1).
    if (static_cast<std::int64_t>(queue.size()) < group.maximumInstances || queue.empty()) {
        voice = TakeFreeVoice();
    } else {
        // At the cap the oldest voice moves from the front to the back: with a cap of 2 and voices
        // A, B, the next play uses A and leaves B, A.
        voice = queue.front();
        queue.pop_front();
    }
    queue.push_back(voice);
    voice->SetPitch(runtime().random().Range(effect->minPitch, effect->maxPitch));
    voice->PlayOneShot(effect->audioClip, effect->volumeScale);
}

engine::AudioSource* SoundSystem::TakeFreeVoice() {
    if (_availableSources.empty())
        return MakeNewVoice();
    engine::AudioSource* voice = _availableSources.front();
    _availableSources.pop_front();
    return voice;
}

engine::AudioSource* SoundSystem::MakeNewVoice() {
    engine::GameObject* object = nullptr;
    engine::AudioSource* voice = nullptr;
    if (voiceTemplate)
        object = engine::Instantiate(voiceTemplate->root(), *gameObject()->store(), transform());
    if (object)
        voice = object->GetComponent<engine::AudioSource>();
    // Reached without a template, or when the template's object carries no audio source; in the
    // second case the source is added to that object.
    if (!voice) {
        if (!object)
            object = runtime().CreateObject("Voice", transform());
        voice = object->AddComponent<engine::AudioSource>();
        voice->SetPlayOnAwake(false);
    }
    object->SetName("Voice " + std::to_string(++_voiceCount));
    voice->SetOutputAudioMixerGroup(audioMixerGroup);
    return voice;
}

// Looks only at the front of each queue and stops at the first voice still playing. If A plays and
// B behind it is silent, B stays with the name until A ends, which keeps the queue in order of
// use.
void SoundSystem::Update() {
    for (auto& [name, queue] : _assignedSources) {
        while (!queue.empty() && !queue.front()->isPlaying()) {
            _availableSources.push_back(queue.front());
            queue.pop_front();
        }
    }
}

}  // namespace game
