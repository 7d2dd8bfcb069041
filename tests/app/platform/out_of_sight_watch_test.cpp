// Window events to the out-of-sight state: heard as SDL sends them, one call per change.
#include "app/platform/out_of_sight_watch.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

class OutOfSightWatchTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
    void TearDown() override {
        // Nothing in these tests polls the queue, so the pushed events are still in it and are
        // dropped before the subsystem stops.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
    static void Send(Uint32 type, Uint8 windowEvent = 0) {
        SDL_Event e{};
        e.type = type;
        e.window.event = windowEvent;
        // SDL runs event watches inside SDL_PushEvent, so a change is heard before this returns.
        // The result is 1 when the event is queued, 0 when a filter drops it and negative on
        // failure.
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
};

TEST_F(OutOfSightWatchTest, EachChangeIsToldOnceAsTheEventIsSent) {
    struct Case {
        const char* what;
        std::vector<Uint8> events;
        std::vector<bool> changes;
    };
    // A case lists the changes, not which event caused each: the four events of the fourth case
    // give one true and one false. SHOWN or RESTORED on a window already in sight changes nothing,
    // so the last case expects no call.
    const Case cases[] = {
        {"hidden, then shown (a browser tab)",
         {SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN},
         {true, false}},
        {"minimised, then restored", {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}, {true, false}},
        {"minimised, then maximised", {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_MAXIMIZED}, {true, false}},
        {"shown while still minimised",
         {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_RESTORED},
         {true, false}},
        {"hidden twice", {SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_HIDDEN}, {true}},
        {"other window events",
         {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_SIZE_CHANGED, SDL_WINDOWEVENT_SHOWN,
          SDL_WINDOWEVENT_RESTORED},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<bool> changes;
        // Each case gets a fresh watch, which starts in sight. The callback writes to a vector
        // declared before the watch, so the vector outlives it.
        app::OutOfSightWatch watch([&](bool outOfSight) { changes.push_back(outOfSight); });
        for (Uint8 e : c.events)
            Send(SDL_WINDOWEVENT, e);
        EXPECT_EQ(changes, c.changes);
        // The state must agree with the last change told. The empty check comes first because
        // back() on an empty vector is undefined.
        EXPECT_EQ(watch.outOfSight(), !c.changes.empty() && c.changes.back());
    }
}

TEST_F(OutOfSightWatchTest, OnlyWindowEventsCountAndAGoneWatchHearsNothing) {
    // Declared outside the watch's scope, so that a call made after the watch is gone would still
    // be counted.
    int calls = 0;
    {
        app::OutOfSightWatch watch([&](bool) { ++calls; });
        Send(SDL_KEYDOWN, SDL_WINDOWEVENT_HIDDEN);  // the same byte in another kind of event
        EXPECT_EQ(calls, 0);
        EXPECT_FALSE(watch.outOfSight());
    }
    Send(SDL_WINDOWEVENT, SDL_WINDOWEVENT_HIDDEN);
    EXPECT_EQ(calls, 0);
}

}  // namespace
