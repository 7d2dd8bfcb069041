// Connections: handles on one listener of an engine::Event (event.hpp). A Connection can end the
// subscription it names; a ScopedConnection ends it by itself when it goes out of scope, like EnTT's
// scoped_connection. A component that listens to something that may outlive it (the runtime's input, a
// front of the game, a service) keeps a ScopedConnection member, so leaving never needs a matching
// Unsubscribe and a dead listener is never called. Both are safe to end after the event itself is gone.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

/// Identifies one subscription so that it can be removed again.
using ListenerId = std::uint64_t;

namespace detail {

/// One subscription's slot; `connected` turns false the moment it is removed, so a raise that is
/// already running skips it.
struct ListenerSlot {
    virtual ~ListenerSlot() = default;
    bool connected = true;
};

/// The listeners of one event, shared with the connections that point at it.
struct ListenerList {
    struct Entry {
        ListenerId id;
        std::shared_ptr<ListenerSlot> slot;
    };
    std::vector<Entry> entries;
    ListenerId lastId = 0;

    void Remove(ListenerId id) {
        std::erase_if(entries, [id](const Entry& e) {
            if (e.id != id)
                return false;
            e.slot->connected = false;
            return true;
        });
    }
    bool Contains(ListenerId id) const {
        for (const Entry& e : entries) {
            if (e.id == id)
                return true;
        }
        return false;
    }
};

}  // namespace detail

/// A handle on one subscription. Copies name the same subscription; an empty handle names none.
class Connection {
public:
    Connection() = default;
    Connection(std::weak_ptr<detail::ListenerList> list, ListenerId id) : list_(std::move(list)), id_(id) {}

    /// Whether the subscription still exists (its event is alive and it was not ended).
    bool Connected() const {
        const auto list = list_.lock();
        return list && list->Contains(id_);
    }
    /// Ends the subscription; nothing happens if it already ended or the event is gone.
    void Disconnect() {
        if (const auto list = list_.lock())
            list->Remove(id_);
        list_.reset();
    }
    explicit operator bool() const { return Connected(); }

private:
    std::weak_ptr<detail::ListenerList> list_;
    ListenerId id_ = 0;
};

/// Owns one subscription and ends it when destroyed or given another. Move only.
class ScopedConnection {
public:
    ScopedConnection() = default;
    /// Takes over `connection` (implicit, so SubscribeScoped can return one).
    ScopedConnection(Connection connection) : connection_(std::move(connection)) {}
    ScopedConnection(ScopedConnection&& other) noexcept : connection_(std::exchange(other.connection_, {})) {}
    ScopedConnection& operator=(ScopedConnection&& other) noexcept {
        if (this != &other) {
            connection_.Disconnect();
            connection_ = std::exchange(other.connection_, {});
        }
        return *this;
    }
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    ~ScopedConnection() { connection_.Disconnect(); }

    bool Connected() const { return connection_.Connected(); }
    explicit operator bool() const { return Connected(); }
    /// Ends the subscription now.
    void Disconnect() { connection_.Disconnect(); }
    /// Gives the subscription up without ending it.
    Connection Release() { return std::exchange(connection_, {}); }

private:
    Connection connection_;
};

}  // namespace engine
