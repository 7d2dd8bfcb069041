// The OpenAL output, with its silent fallback and its opening off the caller's thread.
#include "engine/audio/openal/openal_output.hpp"

#include <memory>
#include <string>
#include <system_error>

#include "engine/audio/audio_system.hpp"
#include "engine/audio/null_audio_device.hpp"
#include "engine/audio/openal/openal_device.hpp"
#include "engine/log.hpp"
#include "engine/runtime.hpp"
#include "engine/worker_threads.hpp"

namespace engine {

namespace {

AudioSystem& InstallOpened(Runtime& runtime, std::unique_ptr<AudioDevice> device, const std::string& error) {
    if (!device) {
        runtime.log().Warning("Audio: " + error + "; the game runs without sound.");
        device = std::make_unique<NullAudioDevice>();
    }
    return AudioSystem::Install(runtime, std::move(device));
}

}  // namespace

std::unique_ptr<AudioDevice> OpenOpenALOutput(std::string& error) {
    return OpenALDevice::Open(error);
}

AudioSystem& InstallOpenALOutput(Runtime& runtime, const AudioOutputOpener& open) {
    std::string error;
    std::unique_ptr<AudioDevice> device = open(error);
    return InstallOpened(runtime, std::move(device), error);
}

OpenALOutputOpening::OpenALOutputOpening(AudioOutputOpener opener) {
    // The opening thread writes device_ and error_ only; they are read after the join.
    auto open = [this, opener = std::move(opener)] {
        device_ = opener(error_);
        ready_.store(true, std::memory_order_release);
    };
    if (!kWorkerThreadsAvailable) {
        open();
        return;
    }
    try {
        thread_ = std::thread(open);
    } catch (const std::system_error&) {
        open();  // no thread to be had: open it here, only slower
    }
}

OpenALOutputOpening::~OpenALOutputOpening() {
    Wait();
}

void OpenALOutputOpening::Wait() {
    if (thread_.joinable())
        thread_.join();
}

AudioSystem& OpenALOutputOpening::Install(Runtime& runtime) {
    Wait();
    if (!device_ && error_.empty())
        error_ = "the audio output was installed already";  // a second Install
    return InstallOpened(runtime, std::move(device_), error_);
}

}  // namespace engine
