// A typed multicast event: listeners are called synchronously, in the order they subscribed. Raising an
// event without listeners does nothing. Listeners may subscribe or unsubscribe while the event is being
// raised: a listener added during a raise is first called at the next raise; a listener removed during a
// raise is not called again, not even later in the same raise (so an object that left is never called).
// Subscribe hands back an id for Unsubscribe; SubscribeScoped hands back a ScopedConnection
// (connection.hpp) that ends the subscription by itself, for listeners that can outlive or leave their
// publisher.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/connection.hpp"

namespace engine {

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    Event() = default;
    // A copied event starts without listeners: listeners belong to the object that subscribed them,
    // not to a copy of the event's owner.
    Event(const Event&) {}
    Event& operator=(const Event& other) {
        if (this != &other)
            Clear();
        return *this;
    }
    // A moved event keeps its listeners, and its connections follow it.
    Event(Event&&) noexcept = default;
    Event& operator=(Event&& other) noexcept {
        if (this != &other) {
            Clear();
            list_ = std::move(other.list_);
        }
        return *this;
    }
    ~Event() { Clear(); }

    /// Adds a listener at the end of the call order.
    ListenerId Subscribe(Listener listener) {
        if (!list_)
            list_ = std::make_shared<detail::ListenerList>();
        const ListenerId id = ++list_->lastId;
        auto slot = std::make_shared<Slot>();
        slot->fn = std::move(listener);
        list_->entries.push_back({id, std::move(slot)});
        return id;
    }
    ListenerId operator+=(Listener listener) { return Subscribe(std::move(listener)); }

    /// Adds a listener at the end of the call order, for as long as the returned connection lives.
    [[nodiscard]] ScopedConnection SubscribeScoped(Listener listener) {
        const ListenerId id = Subscribe(std::move(listener));
        return Connection(list_, id);
    }

    /// Removes one subscription; an unknown id is ignored.
    void Unsubscribe(ListenerId id) {
        if (list_)
            list_->Remove(id);
    }

    void Clear() {
        if (!list_)
            return;
        for (auto& entry : list_->entries)
            entry.slot->connected = false;
        list_->entries.clear();
    }
    bool HasListeners() const { return list_ && !list_->entries.empty(); }
    std::size_t ListenerCount() const { return list_ ? list_->entries.size() : 0; }

    /// Calls every listener in subscription order.
    void Invoke(Args... args) const {
        if (!HasListeners())
            return;
        // Snapshot so that listeners may change the subscriptions (or end the event's owner) while we
        // call them; a slot removed meanwhile is skipped.
        const auto snapshot = list_->entries;
        for (const auto& entry : snapshot) {
            if (entry.slot->connected)
                static_cast<const Slot&>(*entry.slot).fn(args...);
        }
    }
    void operator()(Args... args) const { Invoke(std::forward<Args>(args)...); }

private:
    struct Slot : detail::ListenerSlot {
        Listener fn;
    };
    std::shared_ptr<detail::ListenerList> list_;
};

}  // namespace engine
