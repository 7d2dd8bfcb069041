// The OpenAL output, with its silent fallback.
#include "engine/audio/openal/openal_output.hpp"

#include <memory>
#include <string>

#include "engine/audio/audio_system.hpp"
#include "engine/audio/null_audio_device.hpp"
#include "engine/audio/openal/openal_device.hpp"
#include "engine/log.hpp"
#include "engine/runtime.hpp"

namespace engine {

AudioSystem& InstallOpenALOutput(Runtime& runtime) {
    std::string error;
    std::unique_ptr<AudioDevice> device = OpenALDevice::Open(error);
    if (!device) {
        runtime.log().Warning("Audio: " + error + "; the game runs without sound.");
        device = std::make_unique<NullAudioDevice>();
    }
    return AudioSystem::Install(runtime, std::move(device));
}

}  // namespace engine
