// Presets to rumbles: selections are a short tick, impacts grow with their weight, success is a
// longer, two-motor buzz. The values are felt, not measured; phones' taptic presets are the model.
#include "app/platform/vibration_device.hpp"

#include <algorithm>

#include "app/platform/page_vibration.hpp"

namespace app {

using engine::HapticPreset;

// Frequency balance sets the character as much as strength does: RigidImpact puts 0xC000 on the
// high motor for 40 ms, SoftImpact leans on the low motor for 70 ms.
Rumble RumbleFor(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::Selection:
            return {0x2000, 0x5000, 30};
        case HapticPreset::LightImpact:
            return {0x3000, 0x6000, 40};
        case HapticPreset::MediumImpact:
            return {0x6000, 0x8000, 60};
        case HapticPreset::HeavyImpact:
            return {0xA000, 0xA000, 90};
        case HapticPreset::RigidImpact:
            return {0x4000, 0xC000, 40};
        case HapticPreset::SoftImpact:
            return {0x5000, 0x2000, 70};
        case HapticPreset::Success:
            return {0x7000, 0x9000, 180};
        case HapticPreset::Warning:
            return {0x8000, 0x4000, 150};
        case HapticPreset::Failure:
            return {0xC000, 0x6000, 250};
    }
    // Reached only by a value outside the cases above; the zeroed Rumble asks for no vibration.
    return {};
}

// Each stored handle holds one SDL reference, released here, so this must run before SDL shuts
// down.
VibrationDevice::~VibrationDevice() {
    for (SDL_GameController* c : controllers_)
        SDL_GameControllerClose(c);
}

void VibrationDevice::Open(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex))
        return;
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c)
        return;
    // A controller can arrive through both OpenAttached and an added event; one entry per
    // controller keeps removal and the destructor balanced with a single close.
    if (std::find(controllers_.begin(), controllers_.end(), c) != controllers_.end()) {
        SDL_GameControllerClose(c);  // opened twice: SDL counted a second reference
        return;
    }
    controllers_.push_back(c);
}

void VibrationDevice::OpenAttached() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        Open(i);
}

bool VibrationDevice::HandleEvent(const SDL_Event& e) {
    if (e.type == SDL_CONTROLLERDEVICEADDED) {
        // For an added event `which` is a device index, but for a removed one it is an instance
        // ID, hence the different lookup below.
        Open(e.cdevice.which);
        return true;
    }
    if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
        // Null if SDL has no open controller with this ID; Open never stores null, so the search
        // then finds nothing.
        SDL_GameController* gone = SDL_GameControllerFromInstanceID(e.cdevice.which);
        auto it = std::find(controllers_.begin(), controllers_.end(), gone);
        if (it != controllers_.end()) {
            SDL_GameControllerClose(*it);
            controllers_.erase(it);
        }
        return true;
    }
    return false;
}

void VibrationDevice::Play(const engine::HapticRequest& request) {
    const Rumble r = RumbleFor(request.preset);
    bool any = false;
    // No early exit: every controller gets the rumble, and one success (SDL returns 0) is enough.
    for (SDL_GameController* c : controllers_) {
        if (SDL_GameControllerRumble(c, r.low, r.high, r.milliseconds) == 0)
            any = true;
    }
    if (!any)
        any = VibratePage(r.milliseconds);
    // Counts requests, not devices: two rumbling controllers still add one to played_.
    any ? ++played_ : ++dropped_;
}

}  // namespace app
