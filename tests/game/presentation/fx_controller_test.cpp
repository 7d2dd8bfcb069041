// Haptic spacing and switch, the floating-text pool and its spacing.
#include "game/presentation/fx_controller.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/game_object.hpp"
#include "engine/object_store.hpp"
#include "engine/screen.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text_label.hpp"
#include "game/flow/game_settings.hpp"
#include "game/presentation/flying_text_ui.hpp"
#include "support/runtime_fixture.hpp"

namespace {

using engine::HapticPreset;

// The fixture reads back what the haptic device was asked to play, and the tests step the game
// clock to check spacing, pooling and flight. FxController works through static calls, so haptics
// need no object, but floating texts need a controller that has built its pool from a template.
// The flight tests skip the controller and call Spawn on a FlyingTextUI directly, then look at
// scale, visibility and height at set times.
class FxControllerTest : public testing_support::RuntimeTest {
protected:
    std::vector<float> HapticTimes() const {
        std::vector<float> out;
        // A cast to a reference throws if the runtime uses another kind of device, so a wrong
        // setup fails here instead of returning no times.
        auto& device = dynamic_cast<engine::NullHapticDevice&>(rt->Service<engine::Haptics>().device());
        for (const auto& r : device.requests())
            out.push_back(r.time);
        return out;
    }
    // Kept in the fixture because the controller is given only a raw pointer to the template.
    std::shared_ptr<engine::Template> tpl;
};

TEST_F(FxControllerTest, HapticsKeepATenthOfASecondApart) {
    EmptyScene();
    // The last haptic time starts at 0, so the clock must first move past the 0.1 s spacing or the
    // first request could be dropped too.
    Frames(4, 0.05f);  // 0.2 s on the game clock
    game::FxController::Haptic(HapticPreset::Selection);
    Frames(1, 0.05f);  // 0.05 s later: dropped
    game::FxController::Haptic(HapticPreset::LightImpact);
    Frames(1, 0.05f);  // 0.1 s after the first: plays
    game::FxController::Haptic(HapticPreset::MediumImpact);
    const auto times = HapticTimes();
    // Requests come at 0.2, 0.25 and 0.3 s. The third plays only because the dropped one did not
    // restart the spacing; measured from 0.25 it would be too early.
    ASSERT_EQ(times.size(), 2u);
    EXPECT_NEAR(times[1] - times[0], 0.1f, 1e-4);
}

TEST_F(FxControllerTest, TheVibrationSwitchStopsHapticsWithoutTouchingTheSpacing) {
    EmptyScene();
    // Half a second is well past the spacing, so only the switch can be what stops the request.
    Frames(30);
    game::GameSettings::SetHapticOn(false);
    game::FxController::Haptic(HapticPreset::Selection);
    EXPECT_TRUE(HapticTimes().empty());
    EXPECT_EQ(game::FxController::lastHapticTime(), 0.0f);
}

TEST_F(FxControllerTest, FloatingTextsComeFromAPoolOfFiveAndKeepAQuarterSecondApart) {
    game::FxController::ShowAdNotReady();  // no pool yet: nothing happens
    EmptyScene();
    tpl = std::make_shared<engine::Template>("FlyingText");
    auto* fly = tpl->root()->AddComponent<game::FlyingTextUI>();
    fly->rect = tpl->root()->AddComponent<engine::RectTransform>();
    fly->textMesh = tpl->root()->AddComponent<engine::TextLabel>();
    engine::GameObject* fxObject = rt->CreateObject("Fx");
    // Inactive until the template is set, because activating the object is what builds the pool
    // from it.
    fxObject->SetActive(false);
    auto* fx = fxObject->AddComponent<game::FxController>();
    fx->flyingTextTemplate = tpl.get();
    fxObject->SetActive(true);
    const auto* pool = game::FxController::flyingTextUIs();
    ASSERT_NE(pool, nullptr);
    ASSERT_EQ(pool->size(), 5u);
    for (auto* t : *pool)
        EXPECT_FALSE(t->gameObject()->activeSelf());

    game::FxController::ShowAdNotReady();
    game::FxController::ShowAdNotReady();  // same frame: dropped
    // The index names the slot for the next text, so one accepted call moves it from 0 to 1.
    EXPECT_EQ(game::FxController::flyingTextUIIndex(), 1);
    EXPECT_EQ((*pool)[0]->textMesh->text, "Ad not ready");
    // These five texts take slots 1, 2, 3, 4 and then 0, which leaves the index at 1 again.
    for (int i = 0; i < 5; ++i) {
        Frames(16);  // a little over 0.25 s
        game::FxController::ShowAdNotReady();
    }
    EXPECT_EQ(game::FxController::flyingTextUIIndex(), 1) << "the sixth text reused the first";
    EXPECT_TRUE((*pool)[0]->gameObject()->activeSelf());
}

TEST_F(FxControllerTest, AFlightPopsRisesAndHides) {
    EmptyScene();
    engine::GameObject* o = rt->CreateObject("text");
    auto* fly = o->AddComponent<game::FlyingTextUI>();
    fly->rect = o->AddComponent<engine::RectTransform>();
    fly->textMesh = o->AddComponent<engine::TextLabel>();
    fly->Spawn("Hi", {500, 1000, 0}, 0.0f, 1.0f);
    EXPECT_EQ(o->transform()->localScale().x, 0.0f);
    Frames(9);  // 0.15 s: popped to full size
    EXPECT_NEAR(o->transform()->localScale().x, 1.0f, 1e-4);
    Frames(33);  // 0.7 s: shrunk and hidden
    EXPECT_FALSE(o->activeSelf());
    Frames(36);  // the rise runs on to 1.3 s on the hidden object
    // Hiding the text does not stop its rise: it still covers all 300 units, from 1000 to 1300.
    EXPECT_NEAR(o->transform()->position().y, 1300.0f, 1e-2);
}

TEST_F(FxControllerTest, UnderAScaledCanvasAFlightRisesItsShareOfTheScreen) {
    rt->Service<engine::Screen>().SetSize(540, 960);
    EmptyScene();
    engine::GameObject* canvas = rt->CreateObject("canvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>()->referenceResolution = engine::Vec2(1080, 1920);
    canvas->GetComponent<engine::Canvas>()->localRect();  // placed and scaled for the screen
    engine::GameObject* o = rt->CreateObject("text", canvas->transform());
    auto* fly = o->AddComponent<game::FlyingTextUI>();
    fly->rect = o->AddComponent<engine::RectTransform>();
    // No label is set in this test, so Spawn also has to work without a textMesh.
    fly->Spawn("Hi", {270, 480, 0}, 0.0f, 1.0f);
    Frames(78);  // the whole rise, 1.3 s
    // The screen is half the reference size, 540 to 1080, so 300 canvas units become 150 pixels
    // and the text ends at 630.
    EXPECT_NEAR(o->transform()->position().y, 480.0f + 150.0f, 1e-2) << "300 units of a canvas at 0.5";
}

TEST_F(FxControllerTest, WithReducedMotionAFlightRisesLessOnTheSameTimes) {
    EmptyScene();
    rt->prefs().SetInt("ReduceMotion", 1);
    engine::GameObject* o = rt->CreateObject("text");
    auto* fly = o->AddComponent<game::FlyingTextUI>();
    fly->rect = o->AddComponent<engine::RectTransform>();
    fly->textMesh = o->AddComponent<engine::TextLabel>();
    fly->Spawn("Hi", {500, 1000, 0}, 0.0f, 1.0f);
    // Follows the peak over every frame, since the final scale of 1 would not reveal an overshoot
    // on the way.
    float largest = 0;
    for (int i = 0; i < 9; ++i) {
        Frames(1);
        largest = std::max(largest, o->transform()->localScale().x);
    }
    EXPECT_NEAR(o->transform()->localScale().x, 1.0f, 1e-4) << "full size at the same 0.15 s";
    EXPECT_LE(largest, 1.0f + 1e-4) << "no bounce";
    Frames(33);
    EXPECT_FALSE(o->activeSelf()) << "hidden at the same 0.7 s";
    Frames(36);
    // Only the height is reduced, by kCalmRiseShare; the rise still ends at 1.3 s, after 9 + 33 +
    // 36 = 78 frames.
    EXPECT_NEAR(o->transform()->position().y, 1000.0f + 300.0f * game::FlyingTextUI::kCalmRiseShare, 1e-2);
}

}  // namespace
