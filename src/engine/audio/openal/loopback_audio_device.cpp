// Rendering OpenAL's mix into memory.
#include "engine/audio/openal/loopback_audio_device.hpp"

#include <AL/alext.h>

#include <cmath>

namespace engine {

// The checks that need no device come first, so a refusal there has nothing to clean up. Once the
// device is open, each failure closes it before returning null; on success the constructor hands
// device and context to OpenALDevice, whose destructor releases both.
std::unique_ptr<LoopbackAudioDevice> LoopbackAudioDevice::Open(int sampleRate, int channels,
                                                               std::string& error) {
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) {
        error = "OpenAL has no ALC_SOFT_loopback extension";
        return nullptr;
    }
    // Extension functions are looked up by name at run time, and any of the three may come back
    // null, which is checked below in one go.
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    auto render =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!open || !supported || !render) {
        error = "OpenAL's loopback functions are missing";
        return nullptr;
    }
    if (channels != 1 && channels != 2) {
        error = "a loopback device renders 1 or 2 channels, not " + std::to_string(channels);
        return nullptr;
    }
    ALCdevice* device = open(nullptr);
    if (!device) {
        error = "OpenAL could not open a loopback device";
        return nullptr;
    }
    const ALCint layout = channels == 1 ? ALC_MONO_SOFT : ALC_STEREO_SOFT;
    if (supported(device, sampleRate, layout, ALC_FLOAT_SOFT) != ALC_TRUE) {
        error = "OpenAL cannot render " + std::to_string(channels) + " float channels at " +
                std::to_string(sampleRate) + " Hz";
        alcCloseDevice(device);
        return nullptr;
    }
    // No HRTF and no limiter: what is rendered is the plain mix of the sources' gains.
    const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT,
                            layout,
                            ALC_FORMAT_TYPE_SOFT,
                            ALC_FLOAT_SOFT,
                            ALC_FREQUENCY,
                            sampleRate,
                            ALC_HRTF_SOFT,
                            ALC_FALSE,
                            ALC_OUTPUT_LIMITER_SOFT,
                            ALC_FALSE,
                            0};
    ALCcontext* context = alcCreateContext(device, attrs);
    if (!context) {
        error = "OpenAL refused a loopback context";
        alcCloseDevice(device);
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<LoopbackAudioDevice>(
        new LoopbackAudioDevice(device, context, render, sampleRate, channels));
}

LoopbackAudioDevice::LoopbackAudioDevice(ALCdevice* device, ALCcontext* context, RenderFn render,
                                         int sampleRate, int channels)
    : OpenALDevice(device, context), render_(render), sampleRate_(sampleRate), channels_(channels) {}

void LoopbackAudioDevice::Render(int frames) {
    if (frames <= 0)
        return;
    Use();
    // The old size is kept as an index because resize may move the samples, so the write pointer
    // is taken only afterwards. The vector counts floats and render_ counts frames: 480 stereo
    // frames add 960 floats.
    const std::size_t start = output_.size();
    output_.resize(start + static_cast<std::size_t>(frames) * channels_);
    render_(alcDevice(), output_.data() + start, frames);
    renderedFrames_ += frames;
}

void LoopbackAudioDevice::Advance(double seconds) {
    // A held output renders nothing: the time passes without sound, as on a paused sound card.
    if (seconds > 0 && !suspended()) {
        // The part of a frame left over waits for the next call. At 44100 Hz, steps of 1/64 s are
        // 689.0625 frames each: fifteen calls render 689, and the sixteenth, with 0.9375 carried
        // over, renders 690.
        pendingFrames_ += seconds * sampleRate_;
        const double whole = std::floor(pendingFrames_);
        pendingFrames_ -= whole;
        Render(static_cast<int>(whole));
    }
    // The base comes after the rendering, so one-shots that ended within these frames are
    // reclaimed at once. Stream blocks it queues are heard from the next rendering on.
    OpenALDevice::Advance(seconds);
}

// The swap hands over the samples without copying them and leaves output_ empty. renderedFrames_
// and pendingFrames_ are untouched, so the frame count and the carried fraction run on across a
// take.
std::vector<float> LoopbackAudioDevice::TakeOutput() {
    std::vector<float> out;
    out.swap(output_);
    return out;
}

}  // namespace engine
