// Vibration for the player: each haptic preset becomes a rumble of a fixed strength and length on every
// attached game controller that can rumble. When no controller takes it and the game runs in a page,
// the phone itself vibrates for as long (page_vibration.hpp: a browser gives no strength). Where
// nothing can vibrate, requests are counted and dropped quietly.
#pragma once

#include <SDL.h>

#include <vector>

#include "engine/haptics.hpp"

namespace app {

/// Rumble strengths (0..65535 for the low and high frequency motors) and length of one preset.
struct Rumble {
    Uint16 low = 0;
    Uint16 high = 0;
    Uint32 milliseconds = 0;
};

Rumble RumbleFor(engine::HapticPreset preset);

class VibrationDevice : public engine::HapticDevice {
public:
    ~VibrationDevice() override;

    void Play(const engine::HapticRequest& request) override;

    /// Handles controller hot-plugging; returns true for controller device events.
    bool HandleEvent(const SDL_Event& event);
    /// Opens every controller already attached.
    void OpenAttached();

    int controllerCount() const { return static_cast<int>(controllers_.size()); }
    /// Requests that reached at least one controller or the page.
    int played() const { return played_; }
    int dropped() const { return dropped_; }

private:
    void Open(int deviceIndex);
    std::vector<SDL_GameController*> controllers_;
    int played_ = 0;
    int dropped_ = 0;
};

}  // namespace app
