// What the page around the browser build may ask the running game: a read-only description of the
// screen (the level, where each cat and box and visible button is in page pixels, whether the success
// panel is open, the notices shown, the sound's output and whether it is held, the songs playing,
// whether motion is reduced, the debug panel (if the page has one), the stored preferences) as JSON. The
// browser tests and the benchmark tap by it, as a player would aim by eye. Nothing on the desktop.
#pragma once

#include <string>

namespace app {

class GameApp;

/// The description of what `app` shows now (JSON).
std::string DescribeScreen(GameApp& app);

/// Makes `app` the one the page asks about (browser only; it must outlive the page's questions).
void ExposeToPage(GameApp* app);

}  // namespace app
