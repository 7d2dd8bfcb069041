// Vibration on a game controller: each haptic preset becomes a rumble of a fixed strength and length
// on every attached controller that can rumble. Without one, requests are counted and dropped quietly.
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

class ControllerHapticDevice : public engine::HapticDevice {
public:
    ~ControllerHapticDevice() override;

    void Play(const engine::HapticRequest& request) override;

    /// Handles controller hot-plugging; returns true for controller device events.
    bool HandleEvent(const SDL_Event& event);
    /// Opens every controller already attached.
    void OpenAttached();

    int controllerCount() const { return static_cast<int>(controllers_.size()); }
    /// Requests that reached at least one controller.
    int played() const { return played_; }
    int dropped() const { return dropped_; }

private:
    void Open(int deviceIndex);
    std::vector<SDL_GameController*> controllers_;
    int played_ = 0;
    int dropped_ = 0;
};

}  // namespace app
