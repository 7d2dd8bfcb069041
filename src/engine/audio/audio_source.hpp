// A voice: a component that plays clips through the runtime's audio device. It has a main clip (play,
// pause, stop, looping) and can layer one-shots on top, which never cut what it already plays. Its
// volume, pitch and output bus apply to both; the bus's mixer level multiplies in every frame.
//
// The device voice is made the first time the source plays, so sources in templates (and copies being
// put together) cost nothing. Copies take the settings, never the playing state.
#pragma once

#include <memory>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_device.hpp"
#include "engine/component.hpp"

namespace engine {

class AudioMixerGroup;
class AudioSystem;

class AudioSource : public Cloneable<AudioSource> {
public:
    AudioSource() = default;
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
    void SetClip(std::shared_ptr<const AudioClip> clip) { clip_ = std::move(clip); }
    /// 0 to 1.
    float volume() const { return volume_; }
    void SetVolume(float volume);
    /// Playback speed factor; 2 plays an octave up in half the time.
    float pitch() const { return pitch_; }
    void SetPitch(float pitch);
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    /// The bus the voice outputs to; null outputs straight to the device at full level.
    AudioMixerGroup* outputAudioMixerGroup() const { return output_; }
    void SetOutputAudioMixerGroup(AudioMixerGroup* group);
    /// Play the clip whenever the source becomes active and enabled.
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

    /// Plays the main clip from its start; after Pause it goes on where it was instead.
    void Play();
    void Pause();
    void UnPause();
    /// Ends the main clip and every one-shot.
    void Stop();
    /// Layers `clip` on the voice at volume x `volumeScale`.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);
    /// True while the main clip or any one-shot still sounds.
    bool isPlaying() const;
    /// True from Play() until Stop(): the main clip was started (it may have ended since, unless it loops).
    bool clipStarted() const { return clipStarted_; }
    bool isPaused() const;

    /// Sends volume, bus gain, pitch and loop to the device; the audio system calls it every frame.
    void SyncToDevice();
    /// The device voice behind this source; 0 until it first plays.
    VoiceHandle voiceHandle() const { return voice_; }
    /// The audio system is going away; forget its voice.
    void DetachFromSystem();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    /// The device voice, made on first use; false when the source cannot play (a template, no runtime).
    bool EnsureVoice();
    VoiceParams Params() const;

    std::shared_ptr<const AudioClip> clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool playOnAwake_ = true;
    AudioMixerGroup* output_ = nullptr;

    AudioSystem* system_ = nullptr;
    VoiceHandle voice_ = 0;
    bool clipStarted_ = false;
};

}  // namespace engine
