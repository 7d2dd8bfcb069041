// How frames are driven. The desktop runs its own loop, paced to the game's frame rate with sleeps;
// the browser calls the game from its animation frames, because a loop of our own would block the page.
#pragma once

#include <functional>

namespace app {

/// One frame: `dt` is the measured time since the last one in seconds; false ends the loop.
using FrameStep = std::function<bool(float dt)>;
/// The frame rate the game asks for (the desktop paces to it; the browser follows the display).
using FrameRate = std::function<int()>;

/// Desktop: calls `step` until it returns false, then returns. Browser: hands `step` to the page's
/// animation frames and returns at once; the page keeps calling it after main() has returned.
void RunFrameLoop(FrameStep step, FrameRate rate);

/// True where the frames go on after main() returns, so what they use must outlive main().
bool FramesOutliveMain();

}  // namespace app
