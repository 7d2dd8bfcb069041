// Developer shortcuts on the test benches and the debug panel's level actions.
#include "game/devtools/test_benches.hpp"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/anim/animator.hpp"
#include "engine/debug_panel.hpp"
#include "engine/game_object.hpp"
#include "game/devtools/debug_utils.hpp"
#include "game/flow/app_manager.hpp"
#include "game/flow/level_controller.hpp"
#include "support/runtime_fixture.hpp"

namespace {

using engine::Key;

// Puts a developer bench on an object with an animator, sends it key presses or sets its flags,
// runs frames and reads the outcome from the animator's states, triggers and set counts. Make()
// builds the common setup and Press() sends the keys. The last two tests set up their own scenes,
// one for a bench that drives several objects and one for the debug panel.
class BenchTest : public testing_support::RuntimeTest {
protected:
    // The animator is assigned before the first frame runs, so the bench has it from its first
    // update on.
    template <class T>
    T* Make() {
        EmptyScene();
        engine::GameObject* o = rt->CreateObject("bench");
        animator = o->AddComponent<engine::Animator>();
        auto* bench = o->AddComponent<T>();
        bench->_animator = animator;
        Frames(1);
        return bench;
    }
    // Shift goes down before the keys and comes up only after a frame has seen them together. The
    // second frame takes in the release, so the next call starts without shift.
    void Press(std::initializer_list<Key> keys, bool shift) {
        if (shift)
            rt->input().QueueKeyDown(Key::LeftShift);
        for (Key k : keys)
            rt->input().QueueKeyPress(k);
        Frames(1);
        if (shift)
            rt->input().QueueKeyUp(Key::LeftShift);
        Frames(1);
    }
    engine::Animator* animator = nullptr;
};

TEST_F(BenchTest, ShiftSpaceWithRPlaysTheScenarioAndDoesNotReset) {
    auto* bench = Make<game::TestScenarioAnimator>();
    // Both keys land in the same frame, and the start state shows that Space wins over R.
    Press({Key::Space, Key::R}, true);
    EXPECT_TRUE(bench->_hasPlayed);
    EXPECT_EQ(animator->CurrentStateName(), "start");
    Press({Key::R}, true);
    EXPECT_EQ(animator->CurrentStateName(), "standby");
    EXPECT_FALSE(bench->_hasPlayed);
    Press({Key::Space}, false);
    EXPECT_FALSE(bench->_hasPlayed) << "Space alone does nothing";
}

TEST_F(BenchTest, AResetBoxStaysOpenUntilCloseIsSetAgain) {
    auto* bench = Make<game::BoxTestAnimator>();
    bench->_close = true;
    Frames(1);
    EXPECT_EQ(animator->CountTrigger("Close"), 1);
    Press({Key::R}, true);
    EXPECT_EQ(animator->CurrentStateName(), "OpenIdle");
    EXPECT_FALSE(animator->IsTriggerPending("Close"));
    // Ten more frames leave the count at one, so the close from before the reset is not repeated.
    Frames(10);
    EXPECT_EQ(animator->CountTrigger("Close"), 1);
    bench->_close = true;
    Frames(1);
    EXPECT_EQ(animator->CountTrigger("Close"), 2);
}

TEST_F(BenchTest, CatBenchRunsAndReturnsOnce) {
    auto* bench = Make<game::CatTestAnimator>();
    bench->_run = true;
    Frames(3);
    bench->_returnToIdle = true;
    Frames(3);
    EXPECT_FALSE(animator->GetBool("IsRunning"));
    // One set for the run and one for the return. A bench that wrote the value in every frame
    // would count more over these six frames.
    EXPECT_EQ(animator->Bools().at("IsRunning").setCount, 2) << "each happens at most once";
}

TEST_F(BenchTest, OverlappingOpenBoxSequences) {
    EmptyScene();
    engine::GameObject* o = rt->CreateObject("bench");
    auto* lid = o->AddComponent<engine::Animator>();
    auto* badge = rt->CreateObject("badge")->AddComponent<engine::Animator>();
    engine::GameObject* tick = rt->CreateObject("tick");
    // Starts inactive, so finding it active at the end shows that a sequence switched it on.
    tick->SetActive(false);
    auto* bench = o->AddComponent<game::DebugPlayOpenBoxes>();
    bench->_goalTypeAnimators = {badge};
    bench->_tick = tick;
    Frames(1);
    Press({Key::P}, true);
    Frames(30);
    Press({Key::P}, true);  // while the first still runs
    rt->StepFor(2.0f);
    // The second sequence neither cancels the first nor is dropped: two runs give two lid triggers
    // and four visibility changes, two for each run.
    EXPECT_EQ(lid->CountTrigger("OpenClose"), 2);
    EXPECT_EQ(badge->Bools().at("IsVisible").setCount, 4);
    EXPECT_TRUE(tick->activeSelf());
}

TEST_F(BenchTest, DebugPanelPlaysTheNextAndThePreviousLevel) {
    game::RegisterDebugPanelActions();
    auto& panel = rt->Service<engine::DebugPanel>();
    EXPECT_TRUE(panel.Invoke("PlayNext")) << "no level controller: nothing happens, nothing breaks";
    EXPECT_TRUE(panel.Invoke("PlayPrev"));
    EXPECT_EQ(game::AppManager::Level(), 1);

    // Turns any path into an empty scene, so the level names below need no files behind them.
    rt->scenes().SetPathResolver([](const std::string&) -> std::optional<engine::SceneBuilder> {
        return engine::SceneBuilder([](engine::Scene&, std::string&) { return true; });
    });
    rt->scenes().Register("Startup", "Startup", [](engine::Scene& s, std::string&) {
        auto* levels = s.CreateObject("LevelController")->AddComponent<game::LevelController>();
        for (int i = 1; i <= 3; ++i)
            levels->levelConfigs.emplace_back("levels/level_" + std::to_string(i) + ".json");
        return true;
    });
    ASSERT_TRUE(rt->scenes().LoadSceneNow("Startup"));
    Frames(1);
    // One frame after Startup loads, the first level is already the active scene. The panel
    // actions below therefore run from a level and not from the scene that made the controller.
    ASSERT_EQ(rt->scenes().GetActiveScene()->path(), "levels/level_1.json");
    struct Step {
        const char* action;
        int level;
    };
    for (const Step& step : {Step{"PlayNext", 2}, Step{"PlayPrev", 1}}) {
        EXPECT_TRUE(panel.Invoke(step.action));
        // The level and the scene path are read only after a frame has run, which gives the
        // requested scene change time to happen.
        Frames(1);
        EXPECT_EQ(game::AppManager::Level(), step.level) << step.action;
        EXPECT_EQ(rt->scenes().GetActiveScene()->path(),
                  "levels/level_" + std::to_string(step.level) + ".json")
            << step.action;
    }
}

}  // namespace
