// The OpenAL Soft device. Each voice maps to one OpenAL source for its main clip (made when the voice
// first plays one) plus sources taken from a shared pool for its one-shots, so a one-shot never cuts
// what the voice already plays. Gain and pitch are OpenAL's own (AL_GAIN = bus gain x voice volume x
// one-shot scale, AL_PITCH); clips are uploaded once into OpenAL buffers and kept for the device's life.
// A streamed clip (the music) plays through a short queue of buffers instead, refilled every frame from
// a StreamFeed as OpenAL drains them; a looping stream loops in the feed, not in OpenAL.
// Sources are listener-relative without distance attenuation: the game's sound is not positional.
#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_device.hpp"
#include "engine/audio/stream_feed.hpp"

namespace engine {

class OpenALDevice : public AudioDevice {
public:
    /// Opens the default output; null with `error` set when there is none.
    static std::unique_ptr<OpenALDevice> Open(std::string& error);
    ~OpenALDevice() override;
    OpenALDevice(const OpenALDevice&) = delete;
    OpenALDevice& operator=(const OpenALDevice&) = delete;

    std::string_view name() const override { return "OpenAL"; }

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
    /// Returns the sources of finished one-shots to the pool.
    void Advance(double seconds) override;
    /// Pauses the device itself (ALC_SOFT_pause_device: OpenAL Soft stops mixing, the browser's audio
    /// context is suspended). Where the extension is missing the output is only muted (the listener's
    /// gain at 0), and the voices go on unheard.
    void SetSuspended(bool suspended) override;
    bool suspended() const { return suspended_; }

    /// Streams decode on a thread of their own (the default where there are threads), or, when off,
    /// a slice per frame on the caller's thread: the same samples, in a fixed order (tests).
    void SetBackgroundDecoding(bool on) { backgroundDecoding_ = on && StreamFeed::ThreadsAvailable(); }

    /// OpenAL sources in use or pooled; the pool only grows.
    int SourceCount() const { return static_cast<int>(allSources_.size()); }

protected:
    OpenALDevice(ALCdevice* device, ALCcontext* context);
    /// Makes this device's context the current one (several devices may live in one process).
    void Use() const;
    ALCdevice* alcDevice() const { return device_; }
    /// Records the hold without touching the device (for devices that hold by not rendering).
    void MarkSuspended(bool suspended) { suspended_ = suspended; }

private:
    struct OneShot {
        ALuint source;
        float scale;
    };
    /// The buffer queue of a voice whose main clip is streamed.
    struct Stream {
        std::unique_ptr<StreamFeed> feed;
        std::vector<ALuint> buffers;      // every buffer of this queue
        std::vector<ALuint> freeBuffers;  // those not queued on the source
        bool active = false;              // playing, or waiting for its first blocks
    };
    struct Voice {
        VoiceParams params;
        ALuint main = 0;
        bool paused = false;
        std::vector<OneShot> oneShots;
        std::unique_ptr<Stream> stream;
    };
    Voice* Find(VoiceHandle voice);
    const Voice* Find(VoiceHandle voice) const;
    ALuint Buffer(const AudioClip& clip);
    ALuint AcquireSource();
    void ReleaseSource(ALuint source);
    void ApplyParams(ALuint source, const VoiceParams& params, float scale, bool loop);
    void ReclaimOneShots(Voice& v, bool all);
    void StartStream(Voice& v, const std::shared_ptr<const AudioClip>& clip);
    /// Stops the stream and empties its queue; the buffers are kept for the next one.
    void StopStream(Voice& v);
    /// Takes back drained buffers, refills them with decoded blocks and keeps the source going.
    void FeedStream(Voice& v);

    ALCdevice* device_;
    ALCcontext* context_;
    bool floatBuffers_ = false;
    bool warnedNoSource_ = false;
    bool backgroundDecoding_ = StreamFeed::ThreadsAvailable();
    std::unordered_map<VoiceHandle, Voice> voices_;
    std::unordered_map<std::uint64_t, ALuint> buffers_;
    std::vector<ALuint> freeSources_;
    std::vector<ALuint> allSources_;
    VoiceHandle next_ = 1;
    bool suspended_ = false;
};

}  // namespace engine
