// A typed multicast event: listeners are called synchronously, in the order they subscribed. Raising an
// event without listeners does nothing. Listeners may subscribe or unsubscribe while the event is being
// raised; such changes take effect from the next raise.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

/// Identifies one subscription so that it can be removed again.
using ListenerId = std::uint64_t;

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    Event() = default;
    // A copied event starts without listeners: listeners belong to the object that subscribed them,
    // not to a copy of the event's owner.
    Event(const Event&) {}
    Event& operator=(const Event&) {
        listeners_.clear();
        return *this;
    }
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;

    /// Adds a listener at the end of the call order.
    ListenerId Subscribe(Listener listener) {
        const ListenerId id = ++lastId_;
        listeners_.push_back({id, std::make_shared<Listener>(std::move(listener))});
        return id;
    }
    ListenerId operator+=(Listener listener) { return Subscribe(std::move(listener)); }

    /// Removes one subscription; an unknown id is ignored.
    void Unsubscribe(ListenerId id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }

    void Clear() { listeners_.clear(); }
    bool HasListeners() const { return !listeners_.empty(); }
    std::size_t ListenerCount() const { return listeners_.size(); }

    /// Calls every listener in subscription order.
    void Invoke(Args... args) const {
        if (listeners_.empty())
            return;
        // Snapshot so that listeners may change the subscriptions while we call them.
        const auto snapshot = listeners_;
        for (const auto& entry : snapshot) {
            (*entry.fn)(args...);
        }
    }
    void operator()(Args... args) const { Invoke(std::forward<Args>(args)...); }

private:
    struct Entry {
        ListenerId id;
        std::shared_ptr<Listener> fn;
    };
    std::vector<Entry> listeners_;
    ListenerId lastId_ = 0;
};

}  // namespace engine
