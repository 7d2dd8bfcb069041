// The page gives the canvas its size; there is no window to keep.
#include "app/platform/window_memory.hpp"

namespace app {

void RecallWindow(const engine::PreferenceStore&, AppOptions&) {}

void RememberWindow(SDL_Window*, engine::PreferenceStore&) {}

}  // namespace app
