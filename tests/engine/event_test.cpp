// Events: listeners in subscription order, changes made during a raise, and connections that end
// themselves (scoped), also when the event is moved, copied or already gone.
#include "engine/event.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

TEST(EventTest, ListenersAreCalledInSubscriptionOrder) {
    engine::Event<int> e;
    std::vector<int> seen;
    e.Subscribe([&](int v) { seen.push_back(v * 1); });
    // The factors 1, 10 and 100 show who was called: raising 2 gives 2, 20, 200, and once this
    // listener is gone raising 1 gives 1, 100.
    auto id = e.Subscribe([&](int v) { seen.push_back(v * 10); });
    e.Subscribe([&](int v) { seen.push_back(v * 100); });
    e.Invoke(2);
    e.Unsubscribe(id);
    e.Invoke(1);
    EXPECT_EQ(seen, (std::vector<int>{2, 20, 200, 1, 100}));
    engine::Event<> empty;
    empty.Invoke();  // no listeners: nothing happens
}

TEST(EventTest, AScopedConnectionEndsWithItsScopeAndKeepsTheOthersInOrder) {
    engine::Event<int> e;
    std::vector<std::string> seen;
    e.Subscribe([&](int v) { seen.push_back("a" + std::to_string(v)); });
    {
        // Subscribed between "a" and "c", and ended by the closing brace of this block. Removing
        // it from the middle must not disturb the order of the other two.
        engine::ScopedConnection b =
            e.SubscribeScoped([&](int v) { seen.push_back("b" + std::to_string(v)); });
        // A plain subscription is not tied to the block, so "c" is still called after it.
        e.Subscribe([&](int v) { seen.push_back("c" + std::to_string(v)); });
        EXPECT_TRUE(b.Connected());
        e.Invoke(1);
    }
    e.Invoke(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"a1", "b1", "c1", "a2", "c2"}));
    EXPECT_EQ(e.ListenerCount(), 2u);
}

TEST(EventTest, AListenerThatLeftDuringARaiseIsNotCalledAndOneThatJoinedWaits) {
    // The first listener destroys the object behind the second one, as a scene change would.
    struct Listener {
        std::vector<std::string>* seen;
        engine::ScopedConnection connection;
    };
    engine::Event<> e;
    std::vector<std::string> seen;
    // Created before the first listener is subscribed, because that lambda captures the pointer by
    // reference and resets it during the raise.
    auto second = std::make_unique<Listener>(Listener{&seen, {}});
    e.Subscribe([&] {
        seen.push_back("first");
        // This ends a subscription that the running raise has not reached yet. Calling it anyway
        // would use the raw pointer it captured to an object already destroyed.
        second.reset();
        // Every raise adds one more "late" listener, and each waits for the next raise. The second
        // raise therefore shows a single "late", from the first one, and the reset above does
        // nothing by then.
        e.Subscribe([&] { seen.push_back("late"); });
    });
    second->connection = e.SubscribeScoped([s = second.get()] { s->seen->push_back("second"); });
    e.Subscribe([&] { seen.push_back("third"); });
    e.Invoke();
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "third"}));
    seen.clear();
    e.Invoke();
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "third", "late"}));
}

TEST(EventTest, ConnectionsOutliveTheirEventAndFollowItWhenMoved) {
    int calls = 0;
    // Declared outside the block so that it outlives both events and can be asked about them after
    // they are gone.
    engine::ScopedConnection kept;
    {
        engine::Event<> e;
        kept = e.SubscribeScoped([&] { ++calls; });
        engine::Event<> moved = std::move(e);
        moved.Invoke();
        EXPECT_TRUE(kept.Connected()) << "the subscription moved with the event";
        engine::Event<> copy = moved;
        EXPECT_FALSE(copy.HasListeners()) << "a copy starts without listeners";
        kept.Disconnect();
        moved.Invoke();
        EXPECT_FALSE(moved.HasListeners());
        // Reconnected but never raised, so that the connection is live when its event is
        // destroyed.
        kept = moved.SubscribeScoped([&] { ++calls; });
    }
    EXPECT_FALSE(kept.Connected()) << "the event is gone";
    kept.Disconnect();  // and ending it is harmless
    // Only the first raise counted: the second came after Disconnect, and the last subscription
    // was never raised.
    EXPECT_EQ(calls, 1);
}

TEST(EventTest, AssigningOrReleasingAScopedConnection) {
    engine::Event<> e;
    std::vector<std::string> seen;
    engine::ScopedConnection c = e.SubscribeScoped([&] { seen.push_back("one"); });
    // The new subscription is made first, then the assignment drops the old one, so the raise
    // below reaches "two" alone.
    c = e.SubscribeScoped([&] { seen.push_back("two"); });  // ends "one"
    e.Invoke();
    EXPECT_EQ(seen, (std::vector<std::string>{"two"}));
    engine::ScopedConnection other = std::move(c);
    EXPECT_FALSE(c.Connected());  // NOLINT(bugprone-use-after-move): a moved-from connection is empty
    EXPECT_TRUE(other.Connected());
    // Release hands the subscription to a plain Connection, which does not end it on destruction.
    // It leaves other empty, so the temporary scope on the next line has nothing to end.
    engine::Connection released = other.Release();
    { engine::ScopedConnection empty = std::move(other); }
    e.Invoke();
    EXPECT_EQ(seen, (std::vector<std::string>{"two", "two"})) << "released: it stays subscribed";
    // After a release, ending the subscription takes an explicit call like this one.
    released.Disconnect();
    EXPECT_FALSE(released.Connected());
    e.Invoke();
    EXPECT_EQ(seen.size(), 2u);
}

TEST(EventTest, ClearingDuringARaiseStopsTheRest) {
    engine::Event<> e;
    int later = 0;
    // Subscribed first so that it runs first: Clear then has to stop the listener below within the
    // same raise, and its connection must notice.
    e.Subscribe([&] { e.Clear(); });
    engine::ScopedConnection c = e.SubscribeScoped([&] { ++later; });
    e.Invoke();
    EXPECT_EQ(later, 0);
    EXPECT_FALSE(c.Connected());
}

}  // namespace
