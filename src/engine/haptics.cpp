// Haptics front.
#include "engine/haptics.hpp"

#include "engine/runtime.hpp"

namespace engine {

// Names the presets and passes play requests on: Play stamps a preset with the runtime's clock,
// gives it to the device, then raises played with the same request. The constructor and SetDevice
// put in a NullHapticDevice when there is no other, so Play uses the device without a null check.
std::string_view HapticPresetName(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::Selection:
            return "Selection";
        case HapticPreset::Success:
            return "Success";
        case HapticPreset::Warning:
            return "Warning";
        case HapticPreset::Failure:
            return "Failure";
        case HapticPreset::LightImpact:
            return "LightImpact";
        case HapticPreset::MediumImpact:
            return "MediumImpact";
        case HapticPreset::HeavyImpact:
            return "HeavyImpact";
        case HapticPreset::RigidImpact:
            return "RigidImpact";
        case HapticPreset::SoftImpact:
            return "SoftImpact";
    }
    // Reached only by a value outside the enum, such as one cast from an integer.
    return "Unknown";
}

Haptics::Haptics(Runtime& runtime) : runtime_(runtime), device_(std::make_shared<NullHapticDevice>()) {}

void Haptics::Play(HapticPreset preset) {
    const HapticRequest request{preset, runtime_.time().time()};
    device_->Play(request);
    played.Invoke(request);
}

void Haptics::SetDevice(std::shared_ptr<HapticDevice> device) {
    device_ = device ? std::move(device) : std::make_shared<NullHapticDevice>();
}

}  // namespace engine
