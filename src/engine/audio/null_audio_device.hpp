// A device without output: it keeps a play cursor per clip and moves it on with time at the voice's
// pitch, so voices start, loop and finish exactly as they would on a sound card. Used headless and when
// no output device can be opened.
#pragma once

#include <unordered_map>
#include <vector>

#include "engine/audio/audio_device.hpp"

namespace engine {

class NullAudioDevice final : public AudioDevice {
public:
    std::string_view name() const override { return "null"; }

    VoiceHandle CreateVoice() override;
    void DestroyVoice(VoiceHandle voice) override;
    void SetParams(VoiceHandle voice, const VoiceParams& params) override;
    void Play(VoiceHandle voice, const std::shared_ptr<const AudioClip>& clip) override;
    void PlayOneShot(VoiceHandle voice, const std::shared_ptr<const AudioClip>& clip,
                     float volumeScale) override;
    void Pause(VoiceHandle voice) override;
    void Resume(VoiceHandle voice) override;
    void Stop(VoiceHandle voice) override;
    bool IsPlaying(VoiceHandle voice) const override;
    bool IsPaused(VoiceHandle voice) const override;
    /// Moves the play cursors on, unless suspended.
    void Advance(double seconds) override;
    void SetSuspended(bool suspended) override { suspended_ = suspended; }

    /// Seconds into the main clip (at pitch 1), for inspection.
    double MainPosition(VoiceHandle voice) const;
    /// One-shots still sounding on a voice.
    int OneShotCount(VoiceHandle voice) const;

private:
    struct Cursor {
        std::shared_ptr<const AudioClip> clip;
        double position = 0;  // seconds of the clip at pitch 1
    };
    struct Voice {
        VoiceParams params;
        Cursor main;
        bool mainPlaying = false;
        bool paused = false;
        std::vector<Cursor> oneShots;
    };
    const Voice* Find(VoiceHandle voice) const;
    Voice* Find(VoiceHandle voice);

    std::unordered_map<VoiceHandle, Voice> voices_;
    VoiceHandle next_ = 1;
    bool suspended_ = false;
};

}  // namespace engine
