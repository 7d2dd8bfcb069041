// The debug options panel of a runtime: named developer actions that the app lists in a running build
// and that tools can call by name. Get it with `runtime.Service<engine::DebugPanel>()`.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct DebugAction {
    std::string name;
    std::function<void()> callback;
};

class DebugPanel {
public:
    /// Adds an action at the end of the list; an action of the same name is replaced where it stands.
    void Add(std::string name, std::function<void()> callback);
    /// Removes the action of that name; returns whether there was one.
    bool Remove(std::string_view name);
    /// Actions in the order they were added.
    const std::vector<DebugAction>& Actions() const { return actions_; }
    bool Has(std::string_view name) const;
    /// Runs the action of that name; returns false if there is none.
    bool Invoke(std::string_view name);

private:
    std::vector<DebugAction> actions_;
};

}  // namespace engine
