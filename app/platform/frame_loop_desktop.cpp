// The desktop frame loop: one frame, then a sleep until the next is due at the game's frame rate.
#include <SDL.h>

#include "app/platform/frame_loop.hpp"

namespace app {

void RunFrameLoop(FrameStep step, FrameRate rate) {
    const double freq = double(SDL_GetPerformanceFrequency());
    Uint64 next = SDL_GetPerformanceCounter();
    Uint64 last = next;
    for (;;) {
        const Uint64 now = SDL_GetPerformanceCounter();
        const float dt = float(double(now - last) / freq);
        last = now;
        if (!step(dt))
            return;

        // Sleep, never spin. A frame that ran late starts the schedule again instead of rushing to
        // catch up.
        const Uint64 period = Uint64(freq / rate());
        next += period;
        const Uint64 after = SDL_GetPerformanceCounter();
        if (after >= next) {
            if (after - next > period)
                next = after;
            continue;
        }
        const Uint32 ms = Uint32(double(next - after) * 1000.0 / freq);
        if (ms > 0)
            SDL_Delay(ms);
    }
}

bool FramesOutliveMain() {
    return false;
}

}  // namespace app
