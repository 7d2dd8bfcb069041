// Vibration front of a runtime. Game code asks `runtime.Service<engine::Haptics>().Play(preset)`; the
// service stamps the request with the game clock and hands it to the device. The app installs a device
// that drives real hardware; until then (tests, headless runs) a NullHapticDevice records every request.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/event.hpp"

namespace engine {

class Runtime;

/// The usual presets of mobile haptics libraries.
enum class HapticPreset {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact,
};

/// "Selection", "LightImpact"... as written in logs and event records.
std::string_view HapticPresetName(HapticPreset preset);

struct HapticRequest {
    HapticPreset preset = HapticPreset::Selection;
    /// Game clock when it was asked for, in seconds.
    float time = 0;
    friend bool operator==(const HapticRequest&, const HapticRequest&) = default;
};

class HapticDevice {
public:
    virtual ~HapticDevice() = default;
    virtual void Play(const HapticRequest& request) = 0;
};

/// Plays nothing; keeps every request in order.
class NullHapticDevice : public HapticDevice {
public:
    void Play(const HapticRequest& request) override { requests_.push_back(request); }
    const std::vector<HapticRequest>& requests() const { return requests_; }
    void Clear() { requests_.clear(); }

private:
    std::vector<HapticRequest> requests_;
};

class Haptics {
public:
    explicit Haptics(Runtime& runtime);

    /// Sends a preset to the device at once; spacing and the player's switch are the caller's business.
    void Play(HapticPreset preset);

    /// Replaces the device; null puts a fresh NullHapticDevice back.
    void SetDevice(std::shared_ptr<HapticDevice> device);
    HapticDevice& device() const { return *device_; }

    /// Raised after every request has gone to the device; the headless runner prints these.
    Event<const HapticRequest&> played;

private:
    Runtime& runtime_;
    std::shared_ptr<HapticDevice> device_;
};

}  // namespace engine
