// Every step that changes a stored integer, tried at the 32-bit limits: next and previous level, a
// won level, each level load's play count, the M key and spending. Values stop at the limit with a
// warning; nothing wraps (and the sanitizer build would abort on a signed overflow).
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "game/flow/app_manager.hpp"
#include "game/flow/level_controller.hpp"
#include "support/runtime_fixture.hpp"

namespace {

using game::AppManager;
using game::LevelController;

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// The fixture boots a small game whose Startup scene holds a LevelController and an AppManager, so
// the test can start at the integer limits and take one step. Boot must follow MakeRuntime,
// because it registers its scenes with the current runtime and picks up that runtime's controller.
// The test then sets the stored values through AppManager, runs one action and compares level,
// play count, money and warning with a table.
class StoredValueLimitsTest : public testing_support::RuntimeTest {
public:
    void Boot() {
        // Every path resolves to a builder that adds nothing and reports success, so the level
        // paths listed below load without any files.
        rt->scenes().SetPathResolver([](const std::string&) -> std::optional<engine::SceneBuilder> {
            return engine::SceneBuilder([](engine::Scene&, std::string&) { return true; });
        });
        rt->scenes().Register("Startup", "Startup", [this](engine::Scene& s, std::string&) {
            auto* o = s.CreateObject("LevelController");
            controller = o->AddComponent<LevelController>();
            o->AddComponent<AppManager>();
            for (int i = 1; i <= 3; ++i)
                controller->levelConfigs.emplace_back("levels/level_" + std::to_string(i) + ".json");
            controller->loopedLevelStartIndex = 0;
            return true;
        });
        ASSERT_TRUE(rt->scenes().LoadSceneNow("Startup"));
        Frames(1);
    }
    void Press(engine::Key key) {
        // The key is only queued here, so a frame has to run before the game can react to it.
        rt->input().QueueKeyPress(key);
        Frames(1);
    }

    // Set while Startup is being built, so it belongs to the runtime of the latest Boot.
    LevelController* controller = nullptr;
};

TEST_F(StoredValueLimitsTest, EveryStepStopsAtTheLimit) {
    struct Stored {
        std::int32_t level, plays, money;
    };
    struct Case {
        const char* step;
        Stored before;
        // The fixture is passed in rather than captured, so an action reads the controller of its
        // own case's Boot.
        std::function<void(StoredValueLimitsTest&)> act;
        Stored after;
        bool warned;
    };
    // Right at the top still loads a level, so plays become 1, while Left at the bottom loads
    // nothing and does not warn. Spending kMin from 0 would give 2147483648, one above kMax, so
    // money rises and stops there.
    const Case cases[] = {
        {"Right key at the top level",
         {kMax, 0, 0},
         [](auto& t) { t.Press(engine::Key::Right); },
         {kMax, 1, 0},
         true},
        {"Right key below the top",
         {kMax - 1, 0, 0},
         [](auto& t) { t.Press(engine::Key::Right); },
         {kMax, 1, 0},
         false},
        {"Left key at the bottom (nothing comes before the first level)",
         {kMin, 0, 0},
         [](auto& t) { t.Press(engine::Key::Left); },
         {kMin, 0, 0},
         false},
        {"level won at the top",
         {kMax, 0, 0},
         [](auto& t) { t.controller->LevelCompleted(); },
         {kMax, 0, 0},
         true},
        {"a load with the play count at its limit",
         {5, kMax, 0},
         [](auto& t) { t.controller->PlayCurrentLevel(); },
         {5, kMax, 0},
         true},
        {"M key near the money limit",
         {1, 0, kMax - 50},
         [](auto& t) { t.Press(engine::Key::M); },
         {1, 0, kMax},
         true},
        {"spending at the bottom",
         {1, 0, kMin},
         [](auto&) { AppManager::SpendMoney(1); },
         {1, 0, kMin},
         true},
        {"spending the most negative price",
         {1, 0, 0},
         [](auto&) { AppManager::SpendMoney(kMin); },
         {1, 0, kMax},
         true},
        {"spending the largest price from the bottom",
         {1, 0, kMin + 1},
         [](auto&) { AppManager::SpendMoney(kMax); },
         {1, 0, kMin},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        // A new folder for each case keeps saved values from leaking into the next one.
        const testing_support::TempDir& dir = NewFolder();
        MakeRuntime(dir.path());
        Boot();
        AppManager::SetLevel(c.before.level);
        AppManager::SetPlayCount(c.before.plays);
        AppManager::SetMoney(c.before.money);
        // Drops whatever booting and the setters logged, so only the action can account for a
        // warning.
        logs->Clear();
        c.act(*this);
        EXPECT_EQ(AppManager::Level(), c.after.level);
        EXPECT_EQ(AppManager::PlayCount(), c.after.plays);
        EXPECT_EQ(AppManager::Money(), c.after.money);
        EXPECT_EQ(logs->Contains(engine::LogLevel::Warning, "instead of overflowing"), c.warned);
        // And the held value is what the next start reads.
        MakeRuntime(dir.path());
        EXPECT_EQ(AppManager::Level(), c.after.level);
    }
}

}  // namespace
