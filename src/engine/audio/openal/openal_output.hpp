// The sound output the app installs: OpenAL Soft's default device. This folder (audio/openal/, the
// catnap_openal library) is OpenAL's one home: the engine core and the game only know the AudioDevice
// interface, the app links this library for its output, and tests link it for the loopback device.
//
// Opening the device is the slowest single step of the game's start-up (OpenAL Soft clears room for
// 256 voices, about 8 MB, when it makes its context), and it needs nothing of the game. So the app starts
// an OpenALOutputOpening first thing, builds its window and game meanwhile, and installs the output
// before the first frame, when the first voice (the music) starts.
#pragma once

#include <memory>
#include <string>
#include <thread>

namespace engine {

class AudioDevice;
class AudioSystem;
class Runtime;

/// Puts the OpenAL output behind the runtime's audio, or a null device with one warning when none can
/// be opened (the game then runs silently).
AudioSystem& InstallOpenALOutput(Runtime& runtime);

/// The OpenAL output being opened on a thread of its own (at once, where the platform has no threads).
class OpenALOutputOpening {
public:
    OpenALOutputOpening();
    /// Waits for the opening; a device never installed is closed.
    ~OpenALOutputOpening();
    OpenALOutputOpening(const OpenALOutputOpening&) = delete;
    OpenALOutputOpening& operator=(const OpenALOutputOpening&) = delete;

    /// Waits for the opening and puts its output behind the runtime's audio as InstallOpenALOutput
    /// does. Voices already made move over; install before any of them plays, or it goes quiet.
    AudioSystem& Install(Runtime& runtime);

private:
    void Wait();

    std::thread thread_;
    std::unique_ptr<AudioDevice> device_;
    std::string error_;
};

}  // namespace engine
