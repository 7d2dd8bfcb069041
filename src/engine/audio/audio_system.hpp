// The runtime's audio service: the output device, the game's mixer and the registry of live voices.
//
// How time reaches the device: the service hooks the runtime's onFrameBegin. At the start of every frame
// it first pushes each live voice's parameters to the device (bus gain x volume, pitch, loop, so a mixer
// change made during the last frame is heard from this frame on), then advances the device by the
// frame's unscaled time: the null device moves its play cursors, the loopback device renders exactly
// that many samples, OpenAL reclaims sources of finished one-shots. Sound therefore runs on real time,
// unaffected by the time scale, and what a voice reports in Update is the state after this frame's time.
//
// A runtime gets a null device by default (headless). The app installs the OpenAL output
// (InstallOpenALOutput in audio/openal/openal_output.hpp, OpenAL's one home), which logs one warning and
// runs silently on a null device when no output device can be opened.
#pragma once

#include <memory>
#include <unordered_set>

#include "engine/audio/audio_device.hpp"
#include "engine/audio/audio_mixer.hpp"
#include "engine/event.hpp"

namespace engine {

class AudioSource;
class Runtime;

class AudioSystem {
public:
    /// A silent system on a null device with the default mixer.
    AudioSystem();
    explicit AudioSystem(std::unique_ptr<AudioDevice> device);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    /// The runtime's audio system, made (on a null device) and hooked into the frame loop on first use.
    static AudioSystem& Of(Runtime& runtime);
    /// Puts `device` behind the runtime's audio; the mixer is kept, voices already made move over. A voice
    /// looping its main clip (the music) plays it again from its start on the new device; one-shots and
    /// clips that play once end with the old device.
    static AudioSystem& Install(Runtime& runtime, std::unique_ptr<AudioDevice> device);

    AudioDevice& device() { return *device_; }
    AudioMixer& mixer() { return *mixer_; }

    /// Pushes every voice's parameters, then moves the device on by `seconds`.
    void Advance(double seconds);

    /// Holds the output while the game is out of sight, or lets it go (AudioDevice::SetSuspended). The
    /// hold stays with the runtime's audio: a device installed later starts held.
    void SetSuspended(bool suspended);
    bool suspended() const { return suspended_; }

    /// Called by voices when they get or give up a device voice.
    void Register(AudioSource* source) { sources_.insert(source); }
    void Unregister(AudioSource* source) { sources_.erase(source); }
    std::size_t VoiceCount() const { return sources_.size(); }

private:
    void Attach(Runtime& runtime);
    void DetachVoices();

    std::unique_ptr<AudioDevice> device_;
    std::shared_ptr<AudioMixer> mixer_;
    std::unordered_set<AudioSource*> sources_;
    Runtime* runtime_ = nullptr;
    bool suspended_ = false;
    // Ends with the system, also when the runtime replaces it with another (Install).
    ScopedConnection frameHook_;
};

}  // namespace engine
