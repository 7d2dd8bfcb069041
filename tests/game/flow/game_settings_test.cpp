// The settings switches on the preference store.
#include "game/flow/game_settings.hpp"

#include <gtest/gtest.h>

#include "support/runtime_fixture.hpp"

namespace {

using game::GameSettings;

class GameSettingsTest : public testing_support::RuntimeTest {};

TEST_F(GameSettingsTest, EverySwitchIsSavedTheMomentItFlips) {
    struct Case {
        const char* key;
        void (*set)(bool);
        bool (*get)();
    };
    const Case cases[] = {
        {"Haptic", &GameSettings::SetHapticOn, &GameSettings::IsHapticOn},
        {"ReduceMotion", &GameSettings::SetReduceMotionOn, &GameSettings::IsReduceMotionOn},
        {"LargerBadges", &GameSettings::SetLargerBadgesOn, &GameSettings::IsLargerBadgesOn},
    };
    for (const Case& c : cases) {
        for (bool on : {false, true}) {
            testing_support::TempDir dir;
            MakeRuntime(dir.path());
            c.set(on);
            // The process "ends" here: a new runtime reads only what reached the file.
            MakeRuntime(dir.path());
            EXPECT_EQ(c.get(), on) << c.key;
            EXPECT_EQ(rt->prefs().GetInt(c.key, -1), on ? 1 : 0) << c.key;
        }
    }
}

}  // namespace
