// Player progress on the preference store.
#include "game/flow/app_manager.hpp"

#include <gtest/gtest.h>

#include "support/runtime_fixture.hpp"

namespace {

using game::AppManager;

class AppManagerTest : public testing_support::RuntimeTest {};

TEST_F(AppManagerTest, FreshInstallationDefaults) {
    EXPECT_EQ(AppManager::Level(), 1);
    EXPECT_EQ(AppManager::PlayCount(), 0);
    EXPECT_EQ(AppManager::Money(), 0);
}

TEST_F(AppManagerTest, WritesAreSavedAtOnceAndUseTheExactKeys) {
    const testing_support::TempDir& dir = NewFolder();
    MakeRuntime(dir.path());
    AppManager::SetLevel(57);
    AppManager::SetPlayCount(3);
    AppManager::SpendMoney(30);
    // The process "ends" here: a new runtime reads the file written so far.
    MakeRuntime(dir.path());
    EXPECT_EQ(rt->prefs().GetInt("LevelKey_"), 57);
    EXPECT_EQ(rt->prefs().GetInt("PlayCountSaveKey_"), 3);
    EXPECT_EQ(AppManager::Money(), -30) << "spending is not checked against the balance";
}

TEST_F(AppManagerTest, MKeyAddsOneHundredPerPress) {
    EmptyScene().CreateObject("app")->AddComponent<AppManager>();
    for (int i = 0; i < 2; ++i) {
        rt->input().QueueKeyPress(engine::Key::M);
        Frames(1);
    }
    rt->input().QueueKeyDown(engine::Key::M);
    Frames(3);  // held, not pressed again
    EXPECT_EQ(AppManager::Money(), 300);
}

}  // namespace
