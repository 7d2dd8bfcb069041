// The audio service and its frame hook.
#include "engine/audio/audio_system.hpp"

#include <vector>

#include "engine/audio/audio_source.hpp"
#include "engine/audio/null_audio_device.hpp"
#include "engine/runtime.hpp"

namespace engine {

// Ties the sources that hold a device voice to one output device and drives both from the
// runtime's frame event. Of fetches the service and attaches it; Install builds a replacement,
// carries over the mixer and the hold, detaches the old voices and restarts the looping ones.
AudioSystem::AudioSystem() : AudioSystem(std::make_unique<NullAudioDevice>()) {}

AudioSystem::AudioSystem(std::unique_ptr<AudioDevice> device)
    : device_(device ? std::move(device) : std::make_unique<NullAudioDevice>()),
      mixer_(AudioMixer::MakeDefault()) {}

AudioSystem::~AudioSystem() {
    // The hook's callback captures this, so it is cut before the rest is torn down.
    frameHook_.Disconnect();
    DetachVoices();
}

void AudioSystem::DetachVoices() {
    // Voices that outlive the system (a device swap) make a fresh device voice when next used.
    const auto sources = sources_;
    for (AudioSource* s : sources)
        s->DetachFromSystem();
    sources_.clear();
}

void AudioSystem::Attach(Runtime& runtime) {
    // Of attaches on every call; this keeps a single hook, or time would advance twice a frame.
    if (runtime_)
        return;
    runtime_ = &runtime;
    frameHook_ =
        runtime.onFrameBegin.SubscribeScoped([this] { Advance(runtime_->time().unscaledDeltaTime()); });
}

AudioSystem& AudioSystem::Of(Runtime& runtime) {
    AudioSystem& system = runtime.Service<AudioSystem>();
    system.Attach(runtime);
    return system;
}

AudioSystem& AudioSystem::Install(Runtime& runtime, std::unique_ptr<AudioDevice> device) {
    auto fresh = std::make_shared<AudioSystem>(std::move(device));
    std::vector<AudioSource*> looping;
    if (AudioSystem* old = runtime.FindService<AudioSystem>()) {
        fresh->mixer_ = old->mixer_;
        fresh->SetSuspended(old->suspended_);
        for (AudioSource* s : old->sources_) {
            // Asked before DetachVoices, because isPlaying is false once a source has no system.
            if (s->loop() && s->clipStarted() && s->isPlaying() && !s->isPaused())
                looping.push_back(s);
        }
        old->DetachVoices();
    }
    // Must come before Play, which finds its system through the runtime.
    runtime.SetService(fresh);
    fresh->Attach(runtime);
    for (AudioSource* s : looping)
        s->Play();
    return *fresh;
}

void AudioSystem::SetSuspended(bool suspended) {
    suspended_ = suspended;
    device_->SetSuspended(suspended);
}

void AudioSystem::Advance(double seconds) {
    for (AudioSource* s : sources_)
        s->SyncToDevice();
    device_->Advance(seconds);
}

}  // namespace engine
