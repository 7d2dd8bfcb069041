// A new player's first level with the mouse: the tutorial from the first tap to the success panel and on
// to the next level, and the settings panel. With CATNAP_SCREENSHOT_DIR set the test also writes the
// screenshots of the level, the success panel and the settings panel shown in the README.
#include <cstdlib>

#include "app_fixture.hpp"
#include "engine/anim/animator.hpp"
#include "engine/camera.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/toggle.hpp"
#include "game/flow/app_manager.hpp"
#include "game/rules/box.hpp"
#include "game/rules/cat.hpp"
#include "game/ui/result_panel.hpp"
#include "game/ui/settings_panel.hpp"

namespace app_testing {
namespace {

class PlayLevelTest : public AppTest {
protected:
    // Clicks the pixel where the main camera shows a world point. WorldToScreenPoint counts y from
    // the bottom and SDL from the top, so y is turned over: on a screen 960 pixels high, 300
    // becomes 660. The two frames let the game act on the click before the caller checks anything.
    void ClickWorld(engine::Vec3 world) {
        const engine::Vec3 s = engine::Camera::main(app_->runtime())->WorldToScreenPoint(world);
        PushClick(int(s.x), app_->pixelHeight() - int(s.y));
        RunFrames(2);
    }
    // Clicks the middle of the first control whose object has this name; without one the test is
    // marked failed but goes on. It returns right after the click, because the frames run there
    // may change the scene and the list was gathered before them.
    void ClickControl(const std::string& name) {
        for (auto* rect : app_->runtime().FindObjectsOfType<engine::RectTransform>()) {
            if (rect->gameObject()->name() != name)
                continue;
            const engine::Rect r = rect->worldRect();
            PushClick(int(r.center().x), app_->pixelHeight() - int(r.center().y));
            RunFrames(2);
            return;
        }
        ADD_FAILURE() << "no control named " << name;
    }
    // A picture that cannot be written fails the test without stopping it.
    void Shot(const char* name) {
        const char* dir = std::getenv("CATNAP_SCREENSHOT_DIR");
        if (!dir)
            return;
        std::string error;
        EXPECT_TRUE(app_->SaveScreenshot(std::filesystem::path(dir) / name, error)) << error;
    }
    game::ui::SuccessPanel* Success() {
        return app_->runtime().FindObjectOfType<game::ui::SuccessPanel>(true);
    }
};

TEST_F(PlayLevelTest, TheTutorialWithTheMouseToTheNextLevel) {
    OpenApp();
    RunFrames(3);
    EXPECT_EQ(game::AppManager::Level(), 1);
    auto cats = app_->runtime().FindObjectsOfType<game::Cat>();
    auto boxes = app_->runtime().FindObjectsOfType<game::Box>();
    ASSERT_FALSE(cats.empty());
    // This must stop the test on failure, since boxes[0] is used for every cat below.
    ASSERT_EQ(boxes.size(), 1u) << "the tutorial has one box";
    Shot("level-01-tutorial.png");
    // Sending a cat takes two clicks in this order, the cat and then the box. The small y offsets
    // aim above each object's position.
    for (game::Cat* cat : cats) {
        ClickWorld(cat->transform()->position() + engine::Vec3(0, 0.35f, 0));
        ClickWorld(boxes[0]->transform()->position() + engine::Vec3(0, 0.4f, 0));
        EXPECT_TRUE(cat->IsLocked()) << "the click pair sent the cat";
        RunFrames(20);
    }
    RunFrames(150);  // the last cat lands, the box goes, and 1.25 s later the panel opens
    ASSERT_TRUE(Success()->gameObject()->activeSelf());
    // The level number has already moved on while the panel is open. Closing the panel then loads
    // the scene that goes with it, level_002.
    EXPECT_EQ(game::AppManager::Level(), 2);
    RunFrames(30);
    Shot("success-panel.png");
    ClickControl("SuccessCloseButton");
    RunFrames(2);
    EXPECT_EQ(app_->runtime().scenes().GetActiveScene()->path(), "levels/level_002.json");
    EXPECT_TRUE(std::filesystem::exists(dir_.path() / "data" / "analytics.jsonl"));
}

TEST_F(PlayLevelTest, ASentCatWalksAlongItsPathAndJumpsIntoTheOpenCrate) {
    OpenApp();
    RunFrames(3);
    game::Cat* cat = app_->runtime().FindObjectsOfType<game::Cat>().front();
    game::Box* box = app_->runtime().FindObjectsOfType<game::Box>().front();
    ClickWorld(cat->transform()->position() + engine::Vec3(0, 0.35f, 0));
    ClickWorld(box->transform()->position() + engine::Vec3(0, 0.4f, 0));
    ASSERT_TRUE(cat->IsLocked());
    // Few enough frames that the cat is still walking when its animator is checked.
    RunFrames(6);
    EXPECT_TRUE(cat->_animator->GetBool("IsRunning")) << "on its way";
    Shot("walking-path-line.png");
    int frames = 0;
    // LastTriggerTime stays below zero until the trigger first fires. Going one frame at a time
    // stops close to the jump, whatever the length of the walk, and the limit of 300 keeps a cat
    // that never jumps from hanging the test.
    while (cat->_animator->LastTriggerTime("Jump") < 0 && frames < 300) {
        RunFrames(1);
        ++frames;
    }
    ASSERT_LT(frames, 300) << "the cat reached the crate and jumped";
    RunFrames(8);
    EXPECT_GT(box->animator->LastTriggerTime("Open"), 0) << "the crate opened for it";
    Shot("jump-into-open-crate.png");
}

TEST_F(PlayLevelTest, TheSettingsPanelOpensWithTheSwitchesOn) {
    OpenApp();
    RunFrames(3);
    ClickControl("SettingsButton");
    // The search finds the panel only while it is open: the same call gives nullptr after the
    // close button at the end of the test.
    auto* panel = app_->runtime().FindObjectOfType<game::SettingsPanel>();
    ASSERT_NE(panel, nullptr) << "the panel is shown";
    RunFrames(10);
    EXPECT_TRUE(panel->sfxToggle->isOn());
    EXPECT_TRUE(panel->hapticToggle->isOn());
    EXPECT_TRUE(panel->musicToggle->isOn());
    Shot("settings-panel.png");
    ClickControl("VibrationToggle");
    EXPECT_FALSE(panel->hapticToggle->isOn());
    // The default of 1 is what a missing key would give, so 0 proves that the click stored the
    // switch, and did so before the panel was closed.
    EXPECT_EQ(app_->runtime().prefs().GetInt("Haptic", 1), 0);
    ClickControl("SettingsCloseButton");
    EXPECT_EQ(app_->runtime().FindObjectOfType<game::SettingsPanel>(), nullptr);
}

}  // namespace
}  // namespace app_testing
