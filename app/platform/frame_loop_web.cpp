// The browser frame loop: the page's animation frames call the game, at the display's rate.
#include <emscripten.h>

#include <memory>

#include "app/platform/frame_loop.hpp"

namespace app {

namespace {

struct BrowserLoop {
    FrameStep step;
    double last = 0;
};

void OnAnimationFrame(void* arg) {
    auto* loop = static_cast<BrowserLoop*>(arg);
    const double now = emscripten_get_now();
    const float dt = float((now - loop->last) / 1000.0);
    loop->last = now;
    if (!loop->step(dt))
        emscripten_cancel_main_loop();
}

}  // namespace

void RunFrameLoop(FrameStep step, FrameRate) {
    // Kept for the life of the page: the browser calls it after main() has returned.
    auto* loop = new BrowserLoop{std::move(step), emscripten_get_now()};
    // 0 frames per second means "on each animation frame"; false returns to main() instead of
    // unwinding its stack.
    emscripten_set_main_loop_arg(&OnAnimationFrame, loop, 0, false);
}

bool FramesOutliveMain() {
    return true;
}

}  // namespace app
