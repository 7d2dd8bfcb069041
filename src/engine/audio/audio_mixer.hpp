// The audio mixer: a tree of groups (buses) under a master group, each with a level in decibels, and
// named exposed parameters that set a group's level. Voices output to a group; what they finally sound
// at is their own volume times the linear gain of their group and every group above it.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioMixer;

/// A level at or below this is silence.
inline constexpr float kSilenceDb = -80.0f;

/// Linear gain of a level in decibels; exactly 0 at or below -80 dB.
float DecibelsToGain(float dB);

class AudioMixerGroup {
public:
    AudioMixerGroup(AudioMixer* mixer, std::string name, AudioMixerGroup* parent)
        : mixer_(mixer), name_(std::move(name)), parent_(parent) {}

    AudioMixer* audioMixer() const { return mixer_; }
    const std::string& name() const { return name_; }
    AudioMixerGroup* parent() const { return parent_; }
    float volumeDb() const { return volumeDb_; }
    void SetVolumeDb(float dB) { volumeDb_ = dB; }
    /// Linear gain of this group times that of every group above it.
    float EffectiveGain() const;

private:
    AudioMixer* mixer_;
    std::string name_;
    AudioMixerGroup* parent_;
    float volumeDb_ = 0.0f;
};

class AudioMixer {
public:
    explicit AudioMixer(std::string name = "Mixer");
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    /// The game's mixer: "Master" with "SFX" and "Music" under it, exposing "SFXVolume" and "MusicVolume"
    /// at 0 dB.
    static std::unique_ptr<AudioMixer> MakeDefault();

    const std::string& name() const { return name_; }
    AudioMixerGroup* master() const { return groups_.front().get(); }
    /// Adds a group under `parent` (the master when null).
    AudioMixerGroup* AddGroup(const std::string& name, AudioMixerGroup* parent = nullptr);
    AudioMixerGroup* FindGroup(const std::string& name) const;

    /// Exposes the level of `group` under a parameter name.
    void ExposeVolume(const std::string& parameter, AudioMixerGroup* group);
    /// Sets an exposed level; false when no such parameter exists.
    bool SetFloat(const std::string& parameter, float dB);
    /// Reads an exposed level into `dB`; false (and `dB` unchanged) when no such parameter exists.
    bool GetFloat(const std::string& parameter, float& dB) const;

private:
    std::string name_;
    std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
    std::map<std::string, AudioMixerGroup*> exposed_;
};

}  // namespace engine
