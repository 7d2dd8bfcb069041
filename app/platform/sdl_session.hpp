// SDL brought up and shut down in the right order for one run of the app.
#pragma once

#include <string>

namespace app {

class SdlSession {
public:
    /// Starts video and events. With `headless`, picks the dummy video driver unless SDL_VIDEODRIVER
    /// already names one.
    explicit SdlSession(bool headless);
    ~SdlSession();
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;

    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }
    /// Starts game controllers; SDL then reports the attached ones as added. Once is enough.
    void StartControllers();

private:
    bool sdl_ = false, ok_ = false, controllers_ = false;
    std::string error_;
};

}  // namespace app
