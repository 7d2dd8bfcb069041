// OpenAL Soft rendering into memory through the ALC_SOFT_loopback extension: the same voices, sources
// and mixing as OpenALDevice, but no sound card. Each Advance renders exactly as many float frames as
// the time covers, so a test that steps frames hears what the game played, sample by sample.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/openal/openal_device.hpp"

namespace engine {

class LoopbackAudioDevice final : public OpenALDevice {
public:
    /// Opens a loopback device rendering `channels` (1 or 2) float channels at `sampleRate`; null with
    /// `error` set when the extension or the format is not available.
    static std::unique_ptr<LoopbackAudioDevice> Open(int sampleRate, int channels, std::string& error);

    std::string_view name() const override { return "loopback"; }

    /// Renders the frames that `seconds` cover (fractions carry over), then reclaims finished sources;
    /// renders nothing while suspended.
    void Advance(double seconds) override;
    /// Only marks the device held (a loopback device has no mixer of its own to pause).
    void SetSuspended(bool suspended) override { OpenALDevice::MarkSuspended(suspended); }
    /// Renders `frames` frames now and appends them to the output.
    void Render(int frames);

    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    /// Every sample rendered since the last TakeOutput, interleaved.
    const std::vector<float>& output() const { return output_; }
    std::vector<float> TakeOutput();
    /// Frames rendered since the device was opened.
    long long renderedFrames() const { return renderedFrames_; }

private:
    using RenderFn = void (*)(ALCdevice*, ALCvoid*, ALCsizei);
    LoopbackAudioDevice(ALCdevice* device, ALCcontext* context, RenderFn render, int sampleRate,
                        int channels);

    RenderFn render_;
    int sampleRate_;
    int channels_;
    double pendingFrames_ = 0;
    long long renderedFrames_ = 0;
    std::vector<float> output_;
};

}  // namespace engine
