// Mixer groups and exposed decibel parameters.
#include "engine/audio/audio_mixer.hpp"

#include <cmath>

namespace engine {

// Turns decibel levels into linear gain and holds the group tree that voices output to. A group
// stores only its own level; its full gain is worked out on request by walking up the parents, so
// changing a level needs no further update. The mixer owns the groups and maps parameter names to
// them.
float DecibelsToGain(float dB) {
    // Written as a negated test so that NaN also gives silence.
    if (!(dB > kSilenceDb))
        return 0.0f;
    // -20 dB gives 10^-1 = 0.1, and 0 dB gives 1.
    return std::pow(10.0f, dB / 20.0f);
}

float AudioMixerGroup::EffectiveGain() const {
    float gain = 1.0f;
    for (const AudioMixerGroup* g = this; g; g = g->parent_)
        gain *= DecibelsToGain(g->volumeDb_);
    return gain;
}

AudioMixer::AudioMixer(std::string name) : name_(std::move(name)) {
    // master() returns the front group, so this one has to be added first.
    groups_.push_back(std::make_unique<AudioMixerGroup>(this, "Master", nullptr));
}

std::unique_ptr<AudioMixer> AudioMixer::MakeDefault() {
    auto mixer = std::make_unique<AudioMixer>("GameMixer");
    mixer->ExposeVolume("SFXVolume", mixer->AddGroup("SFX"));
    mixer->ExposeVolume("MusicVolume", mixer->AddGroup("Music"));
    return mixer;
}

AudioMixerGroup* AudioMixer::AddGroup(const std::string& name, AudioMixerGroup* parent) {
    // Each group has its own allocation, so pointers to it stay valid when the vector grows.
    groups_.push_back(std::make_unique<AudioMixerGroup>(this, name, parent ? parent : master()));
    return groups_.back().get();
}

AudioMixerGroup* AudioMixer::FindGroup(const std::string& name) const {
    for (const auto& g : groups_) {
        if (g->name() == name)
            return g.get();
    }
    return nullptr;
}

void AudioMixer::ExposeVolume(const std::string& parameter, AudioMixerGroup* group) {
    if (group)
        exposed_[parameter] = group;
}

bool AudioMixer::SetFloat(const std::string& parameter, float dB) {
    auto it = exposed_.find(parameter);
    if (it == exposed_.end())
        return false;
    it->second->SetVolumeDb(dB);
    return true;
}

bool AudioMixer::GetFloat(const std::string& parameter, float& dB) const {
    auto it = exposed_.find(parameter);
    if (it == exposed_.end())
        return false;
    dB = it->second->volumeDb();
    return true;
}

}  // namespace engine
