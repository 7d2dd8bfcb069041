// The sound output behind the audio model. A device plays voices: each voice has a main clip (played,
// paused, stopped, maybe looping) and any number of one-shots layered on top of it, all at the voice's
// pitch and gain. The engine talks to the device only through this interface; the implementations are
// OpenALDevice (the app, from audio/openal/), LoopbackAudioDevice (tests that must hear the samples) and
// NullAudioDevice (headless runs, and the fallback when no output can be opened).
//
// Time: a device is moved on once per frame by the AudioSystem with the frame's unscaled time (see
// audio_system.hpp). On every device a voice stops playing once its clips have played out at their pitch.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/audio/audio_clip.hpp"

namespace engine {

using VoiceHandle = std::uint32_t;

/// What a voice sounds like right now.
struct VoiceParams {
    /// Bus gain times the voice's volume, linear; one-shots multiply in their own scale.
    float gain = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    friend bool operator==(const VoiceParams&, const VoiceParams&) = default;
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    /// A short name for logs ("OpenAL", "null", "loopback").
    virtual std::string_view name() const = 0;

    virtual VoiceHandle CreateVoice() = 0;
    /// Stops a voice and forgets it.
    virtual void DestroyVoice(VoiceHandle voice) = 0;
    virtual void SetParams(VoiceHandle voice, const VoiceParams& params) = 0;

    /// Plays `clip` as the voice's main clip from its start; one-shots go on.
    virtual void Play(VoiceHandle voice, const std::shared_ptr<const AudioClip>& clip) = 0;
    /// Layers `clip` on the voice at gain x `volumeScale`; nothing already sounding is cut.
    virtual void PlayOneShot(VoiceHandle voice, const std::shared_ptr<const AudioClip>& clip,
                             float volumeScale) = 0;
    /// Holds the main clip and the one-shots where they are.
    virtual void Pause(VoiceHandle voice) = 0;
    /// Goes on after Pause.
    virtual void Resume(VoiceHandle voice) = 0;
    /// Ends the main clip and every one-shot.
    virtual void Stop(VoiceHandle voice) = 0;

    /// True while the main clip or any one-shot still sounds (not while paused).
    virtual bool IsPlaying(VoiceHandle voice) const = 0;
    virtual bool IsPaused(VoiceHandle voice) const = 0;

    /// Moves the device on by `seconds` of real time.
    virtual void Advance(double seconds) = 0;

    /// Holds the whole output while the game is out of sight (its window hidden or minimised, its page
    /// in a background tab), or lets it go again. While held nothing sounds and no voice moves on, the
    /// time given to Advance included; each voice goes on from where it was once let go, and a main clip
    /// started meanwhile starts then. A one-shot asked for meanwhile is dropped: an effect belongs to its
    /// moment, and minutes of them would otherwise sound all at once on the way back.
    virtual void SetSuspended(bool suspended) = 0;
};

}  // namespace engine
