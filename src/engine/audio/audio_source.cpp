// Voices on the runtime's audio device.
#include "engine/audio/audio_source.hpp"

#include <algorithm>

#include "engine/audio/audio_mixer.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/game_object.hpp"
#include "engine/object_store.hpp"
#include "engine/runtime.hpp"

namespace engine {

// Keeps a voice's settings and passes them to a device voice, which EnsureVoice makes when Play or
// PlayOneShot first needs one. system_ and voice_ are set and cleared together; while system_ is
// null, setters only store values and Pause, UnPause and Stop reach no device. A copy starts
// without a voice.
AudioSource::AudioSource(const AudioSource& other)
    : Cloneable<AudioSource>(other),
      clip_(other.clip_),
      volume_(other.volume_),
      pitch_(other.pitch_),
      loop_(other.loop_),
      playOnAwake_(other.playOnAwake_),
      output_(other.output_) {}

AudioSource::~AudioSource() {
    // After DetachFromSystem system_ is null, so a source that outlives its system does not touch
    // the old device.
    if (system_) {
        system_->device().DestroyVoice(voice_);
        system_->Unregister(this);
    }
}

void AudioSource::DetachFromSystem() {
    system_ = nullptr;
    voice_ = 0;
}

bool AudioSource::EnsureVoice() {
    if (system_)
        return true;
    GameObject* owner = gameObject();
    // The owner, its store or the runtime may each be null; nothing is kept then, so a later call
    // tries again.
    Runtime* rt = owner && owner->store() ? owner->store()->runtime() : nullptr;
    if (!rt)
        return false;
    system_ = &AudioSystem::Of(*rt);
    voice_ = system_->device().CreateVoice();
    system_->Register(this);
    return true;
}

VoiceParams AudioSource::Params() const {
    const float bus = output_ ? output_->EffectiveGain() : 1.0f;
    return VoiceParams{bus * volume_, pitch_, loop_};
}

void AudioSource::SyncToDevice() {
    if (system_)
        system_->device().SetParams(voice_, Params());
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    SyncToDevice();
}

void AudioSource::SetPitch(float pitch) {
    pitch_ = pitch;
    SyncToDevice();
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    SyncToDevice();
}

void AudioSource::SetOutputAudioMixerGroup(AudioMixerGroup* group) {
    output_ = group;
    SyncToDevice();
}

void AudioSource::Play() {
    if (!clip_ || !EnsureVoice())
        return;
    // Sent before the sound starts, so it begins at the current gain and pitch instead of waiting
    // for the next frame's sync.
    SyncToDevice();
    AudioDevice& d = system_->device();
    if (d.IsPaused(voice_)) {
        d.Resume(voice_);
        // When nothing sounds after the resume, the clip is started from the beginning below.
        if (d.IsPlaying(voice_))
            return;
    }
    d.Play(voice_, clip_);
    // AudioSystem::Install reads this to tell a started main clip from a voice sounding only
    // one-shots.
    clipStarted_ = true;
}

void AudioSource::Pause() {
    if (system_)
        system_->device().Pause(voice_);
}

void AudioSource::UnPause() {
    if (system_)
        system_->device().Resume(voice_);
}

void AudioSource::Stop() {
    clipStarted_ = false;
    if (system_)
        system_->device().Stop(voice_);
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!clip || !EnsureVoice())
        return;
    SyncToDevice();
    // A negative scale counts as 0.
    system_->device().PlayOneShot(voice_, clip, std::max(0.0f, volumeScale));
}

bool AudioSource::isPlaying() const {
    return system_ && system_->device().IsPlaying(voice_);
}

bool AudioSource::isPaused() const {
    return system_ && system_->device().IsPaused(voice_);
}

void AudioSource::OnEnable() {
    if (playOnAwake_ && clip_)
        Play();
}

void AudioSource::OnDisable() {
    Stop();
}

}  // namespace engine
