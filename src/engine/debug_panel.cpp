// Debug options panel actions.
#include "engine/debug_panel.hpp"

#include <algorithm>

namespace engine {

// Keeps named actions in a vector searched by exact name. Add swaps the callback of a name already
// listed, so a name occurs at most once and keeps its place, and Invoke can stop at the first
// match.
void DebugPanel::Add(std::string name, std::function<void()> callback) {
    for (auto& a : actions_) {
        if (a.name == name) {
            a.callback = std::move(callback);
            return;
        }
    }
    actions_.push_back({std::move(name), std::move(callback)});
}

bool DebugPanel::Remove(std::string_view name) {
    return std::erase_if(actions_, [&](const DebugAction& a) { return a.name == name; }) > 0;
}

bool DebugPanel::Has(std::string_view name) const {
    return std::any_of(actions_.begin(), actions_.end(),
                       [&](const DebugAction& a) { return a.name == name; });
}

bool DebugPanel::Invoke(std::string_view name) {
    for (const auto& a : actions_) {
        if (a.name == name) {
            // A copy: the action may replace or remove itself while it runs.
            auto callback = a.callback;
            // Calling an empty std::function would throw, so it is skipped; the result is still
            // true because the name was found.
            if (callback)
                callback();
            // Leaves at once: the callback may have changed the vector, which would invalidate the
            // loop.
            return true;
        }
    }
    return false;
}

}  // namespace engine
