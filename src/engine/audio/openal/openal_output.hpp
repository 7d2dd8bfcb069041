// The sound output the app installs: OpenAL Soft's default device. This folder (audio/openal/, the
// catnap_openal library) is OpenAL's one home: the engine core and the game only know the AudioDevice
// interface, the app links this library for its output, and tests link it for the loopback device.
//
// Opening the device is the slowest single step of the game's start-up (OpenAL Soft clears room for
// 256 voices, about 8 MB, when it makes its context), and it needs nothing of the game. So the app starts
// an OpenALOutputOpening first thing, builds its window and game and draws its first frames meanwhile,
// and installs the output at the start of the first frame after it is ready. The music, started on the
// silent null device until then, starts again on the output (AudioSystem::Install), a frame or two late.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/audio/audio_device.hpp"

namespace engine {

class AudioSystem;
class Runtime;

/// Opens an output device: null, with `error` set, when there is none.
using AudioOutputOpener = std::function<std::unique_ptr<AudioDevice>(std::string& error)>;

/// OpenAL's default output device (OpenALDevice::Open).
std::unique_ptr<AudioDevice> OpenOpenALOutput(std::string& error);

/// Puts the OpenAL output behind the runtime's audio, or a null device with one warning when none can
/// be opened (the game then runs silently). Tests may open another device in its place.
AudioSystem& InstallOpenALOutput(Runtime& runtime, const AudioOutputOpener& open = OpenOpenALOutput);

/// The OpenAL output being opened on a thread of its own (at once, where the platform has no threads).
class OpenALOutputOpening {
public:
    explicit OpenALOutputOpening(AudioOutputOpener open = OpenOpenALOutput);
    /// Waits for the opening; a device never installed is closed.
    ~OpenALOutputOpening();
    OpenALOutputOpening(const OpenALOutputOpening&) = delete;
    OpenALOutputOpening& operator=(const OpenALOutputOpening&) = delete;

    /// True once the opening is over (the output opened, or it is known that it will not).
    bool ready() const { return ready_.load(std::memory_order_acquire); }
    /// Waits for the opening and puts its output behind the runtime's audio as InstallOpenALOutput
    /// does, voices already made moving over as AudioSystem::Install says.
    AudioSystem& Install(Runtime& runtime);

private:
    void Wait();

    std::thread thread_;
    std::unique_ptr<AudioDevice> device_;
    std::string error_;
    std::atomic<bool> ready_{false};
};

}  // namespace engine
