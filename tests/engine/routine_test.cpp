// Routines resume at the documented points of a frame and end with their owner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime.hpp"
#include "support/runtime_fixture.hpp"

namespace {

using testing_support::RuntimeTest;

// A scripted routine notes the frame number each time it resumes, and the tests compare that trace
// with the frames they have stepped. Walker's Run is a coroutine that suspends at each co_await;
// StartRoutine runs it to the first wait, and later Step calls carry it on. Both tests register
// and load an empty scene before creating objects.
struct Walker : engine::Component {
    std::vector<std::string> trace;
    engine::Routine Run() {
        trace.push_back("start f" + std::to_string(runtime().time().frameCount()));
        co_await engine::WaitForEndOfFrame{};
        trace.push_back("eof f" + std::to_string(runtime().time().frameCount()));
        co_await engine::NextFrame{};
        trace.push_back("next f" + std::to_string(runtime().time().frameCount()));
        co_await engine::WaitForSeconds{0.5f};
        trace.push_back("waited f" + std::to_string(runtime().time().frameCount()));
        co_await engine::WaitForEndOfFrame{};
        trace.push_back("eof f" + std::to_string(runtime().time().frameCount()));
    }
};

TEST(RoutineTest, ResumesAtTheDocumentedPointsOfAFrame) {
    engine::RuntimeOptions options;
    options.consoleLog = false;
    engine::Runtime rt(options);
    rt.scenes().Register("S", "S", [](engine::Scene&, std::string&) { return true; });
    rt.scenes().LoadSceneNow("S");
    auto* w = rt.CreateObject("w")->AddComponent<Walker>();
    // Moves the counter to 1 first, so the opening entry reads f1 and not f0.
    rt.Step(1.0f / 60);  // frame 1
    w->StartRoutine(w->Run());
    EXPECT_EQ(w->trace, (std::vector<std::string>{"start f1"})) << "a routine runs to its first wait at once";
    for (int i = 0; i < 40; ++i)
        rt.Step(1.0f / 60);
    // eof of frame 2 (started between frames 1 and 2), next frame 3, 0.5 s = 30 frames later: 33.
    EXPECT_EQ(w->trace, (std::vector<std::string>{"start f1", "eof f2", "next f3", "waited f33", "eof f33"}));
    // A routine that has run to its end leaves the list by itself.
    EXPECT_EQ(rt.routines().Count(), 0u);
}

TEST(RoutineTest, EndsWhenItsObjectIsDeactivatedOrDestroyed) {
    engine::RuntimeOptions options;
    options.consoleLog = false;
    engine::Runtime rt(options);
    rt.scenes().Register("S", "S", [](engine::Scene&, std::string&) { return true; });
    rt.scenes().LoadSceneNow("S");
    auto* a = rt.CreateObject("a")->AddComponent<Walker>();
    auto* b = rt.CreateObject("b")->AddComponent<Walker>();
    a->StartRoutine(a->Run());
    b->StartRoutine(b->Run());
    // Both are suspended at their first wait, so both still count.
    EXPECT_EQ(rt.routines().Count(), 2u);
    a->gameObject()->SetActive(false);
    // Destruction waits for the end of the frame, so the Step below must come before the count.
    rt.Destroy(b->gameObject());
    rt.Step(1.0f / 60);
    EXPECT_EQ(rt.routines().Count(), 0u);
    // Only the entry written by StartRoutine is there: the deactivated walker never got its end of
    // frame.
    EXPECT_EQ(a->trace.size(), 1u);
}

}  // namespace
