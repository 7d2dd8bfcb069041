// SDL, SDL2_ttf and SDL2_image brought up and shut down in the right order for one run of the app.
#pragma once

#include <string>

namespace app {

class SdlSession {
public:
    /// Starts video, events and game controllers. With `headless`, picks the dummy video driver
    /// unless SDL_VIDEODRIVER already names one.
    explicit SdlSession(bool headless);
    ~SdlSession();
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;

    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }

private:
    bool sdl_ = false, ttf_ = false, img_ = false, ok_ = false;
    std::string error_;
};

}  // namespace app
