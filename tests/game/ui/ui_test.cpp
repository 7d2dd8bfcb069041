// HUD label, result panels, the no-possible-move banner, the settings toggles and the safe area.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "content/level_ui_builder.hpp"
#include "engine/camera.hpp"
#include "engine/game_object.hpp"
#include "engine/screen.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text_label.hpp"
#include "engine/ui/toggle.hpp"
#include "game/flow/game_settings.hpp"
#include "game/ui/result_panel.hpp"
#include "game/ui/safe_area.hpp"
#include "game/ui/settings_panel.hpp"
#include "game/ui/ui_controller.hpp"
#include "support/runtime_fixture.hpp"

namespace {

// Builds the level interface in a scene of its own, then works it through button clicks, toggle
// flips, stored preferences and screen sizes, and reads the results from its components. Time
// passes only through Frames, where 6 frames are 0.1 s, so the animation checks count frames.
// Preferences and screen size are often set before Build, because several tests check what a newly
// built interface starts with. After another Build, or a new runtime, pointers must be taken from
// ui again, since the earlier ones belong to the previous scene.
class UiTest : public testing_support::RuntimeTest {
protected:
    content::LevelUi Build() {
        // The scene's builder stores its result in ui while LoadSceneNow runs, so ui is filled by
        // the time Build returns its copy. The lambda captures this, so the fixture must outlive
        // any load of the scene.
        rt->scenes().Register("Ui", "Ui", [this](engine::Scene& s, std::string&) {
            ui = content::BuildLevelUi(s, nullptr);
            return true;
        });
        rt->scenes().LoadSceneNow("Ui");
        return ui;
    }
    content::LevelUi ui;
};

TEST_F(UiTest, LevelLabelAndSuccessPanel) {
    Build();
    ui.controller->SetLevel(12);
    EXPECT_EQ(ui.controller->levelText->text, "Level 12");
    int closed = 0;
    // The callback only counts, so the panel stays usable and the second click can show that it is
    // not used up by the first.
    ui.controller->ShowSuccess(12, [&] { ++closed; });
    EXPECT_TRUE(ui.controller->successPanel->gameObject()->activeSelf());
    EXPECT_EQ(ui.controller->successPanel->levelText->text, "12");
    ui.successCloseButton->onClick.Invoke();
    ui.successCloseButton->onClick.Invoke();
    EXPECT_EQ(closed, 2) << "closing twice before the next load calls back twice";
    // This panel belongs to no scene and was never given a callback, so closing it has to cope
    // with having nothing to call.
    game::ui::FailPanel never;
    never.OnClickClose();  // never shown: nothing happens
}

TEST_F(UiTest, TheBannerRestartsFromScratchOnASecondCall) {
    Build();
    engine::Transform* banner = ui.controller->noPossibleMoveTransform;
    ui.controller->ShowNoPossibleMoveLeft();
    // One showing lasts 84 frames: 6 to pop in, 72 of hold (1.2 s) and 6 to shrink.
    Frames(6);
    EXPECT_NEAR(banner->localScale().x, 1.0f, 1e-4) << "popped in within 0.1 s";
    Frames(60);  // 1.1 s into the hold
    ui.controller->ShowNoPossibleMoveLeft();
    // The scale is back at 0 within the call itself, before any frame runs.
    EXPECT_EQ(banner->localScale().x, 0.0f);
    // The first call's shrink was due at its frame 78, which is 12 frames after the second call,
    // and would have ended at 18. At frame 76 of the second call the banner must still be full
    // size, two frames before its own hold ends.
    Frames(6 + 70);  // the first call's shrink would have run by now
    EXPECT_NEAR(banner->localScale().x, 1.0f, 1e-4) << "held the full 1.2 s from the second call";
    // Ten more frames reach frame 86 of the second call, just past the end of its shrink at 84.
    Frames(4 + 6);
    EXPECT_NEAR(banner->localScale().x, 0.0f, 1e-4);
}

TEST_F(UiTest, WithReducedMotionTheBannerKeepsItsTimesWithoutOvershoot) {
    rt->prefs().SetInt("ReduceMotion", 1);
    Build();
    engine::Transform* banner = ui.controller->noPossibleMoveTransform;
    ui.controller->ShowNoPossibleMoveLeft();
    float largest = 0;
    // The scale is sampled on every frame of the pop-in, because the value at the end alone would
    // not reveal a peak above 1 on the way.
    for (int i = 0; i < 6; ++i) {
        Frames(1);
        largest = std::max(largest, banner->localScale().x);
    }
    EXPECT_NEAR(banner->localScale().x, 1.0f, 1e-4) << "in within 0.1 s";
    EXPECT_LE(largest, 1.0f + 1e-4) << "no overshoot";
    // With the 6 frames already run this makes 84, the same total length as the banner with full
    // motion.
    Frames(72 + 6);
    EXPECT_NEAR(banner->localScale().x, 0.0f, 1e-4) << "gone after the 1.2 s hold";
}

TEST_F(UiTest, TogglesShowTheStoredSwitchesBeforeListening) {
    // A value of 2 also exposes unwanted writes: if showing the toggle stored its off state, the 2
    // would not survive to the check below.
    rt->prefs().SetInt("Haptic", 2);  // anything but 1 reads as off
    Build();
    ui.settingsButton->onClick.Invoke();  // the panel starts when it first shows
    Frames(1);
    EXPECT_FALSE(ui.settingsPanel->hapticToggle->isOn());
    EXPECT_FALSE(ui.settingsPanel->sfxToggle->isOn()) << "no sound system in this run";
    EXPECT_EQ(rt->prefs().GetInt("Haptic"), 2) << "showing the state wrote nothing back";
    ui.settingsPanel->hapticToggle->SetIsOn(true);
    EXPECT_EQ(rt->prefs().GetInt("Haptic"), 1);
    // Clearing the log leaves only the warning caused by the next flip to be counted.
    logs->Clear();
    ui.settingsPanel->sfxToggle->SetIsOn(true);
    EXPECT_EQ(logs->Count(engine::LogLevel::Warning, "SoundSystem not found, cannot set mute status."), 1);
}

TEST_F(UiTest, AccessibilitySwitchesAreOffOnAFreshInstallAndStoredUnderTheirOwnKeys) {
    Build();
    ui.settingsButton->onClick.Invoke();
    Frames(1);
    // Each row ties a toggle to its key and its reader, so two switches wired to each other's key
    // would fail.
    struct Case {
        engine::Toggle* toggle;
        const char* key;
        bool (*read)();
    } cases[] = {
        {ui.settingsPanel->reduceMotionToggle, "ReduceMotion", &game::GameSettings::IsReduceMotionOn},
        {ui.settingsPanel->largerBadgesToggle, "LargerBadges", &game::GameSettings::IsLargerBadgesOn},
        {ui.settingsPanel->highContrastToggle, "HighContrast", &game::GameSettings::IsHighContrastOn}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ASSERT_NE(c.toggle, nullptr);
        EXPECT_FALSE(c.toggle->isOn()) << "off by default: existing players see no change";
        EXPECT_FALSE(rt->prefs().HasKey(c.key)) << "showing the state wrote nothing";
        c.toggle->OnPointerClick();
        // The default of -1 tells a missing key from a stored 0, which matters after the second
        // click: off has to be written, not just left out.
        EXPECT_EQ(rt->prefs().GetInt(c.key, -1), 1);
        EXPECT_TRUE(c.read());
        c.toggle->OnPointerClick();
        EXPECT_EQ(rt->prefs().GetInt(c.key, -1), 0);
        EXPECT_FALSE(c.read());
        // The preference is changed behind the toggle's back, so the reader must look at the
        // stored value rather than remember the last click.
        rt->prefs().SetInt(c.key, 7);  // only 1 reads as on
        EXPECT_FALSE(c.read());
    }
    EXPECT_TRUE(game::GameSettings::IsHapticOn()) << "the other switches are untouched";
}

TEST_F(UiTest, MotionAndContrastFollowTheSystemUntilThePlayerSetsThem) {
    // The browser's prefers-reduced-motion and prefers-contrast, each on its own.
    struct Case {
        const char* key;
        void (*tell)(bool);
        bool (*read)();
        engine::Toggle* game::SettingsPanel::*toggle;
    };
    // The toggle is held as a pointer to member because every pass builds a new settings panel; it
    // is applied to the current panel further down.
    const Case cases[] = {
        {"ReduceMotion", &game::GameSettings::SetSystemReducesMotion, &game::GameSettings::IsReduceMotionOn,
         &game::SettingsPanel::reduceMotionToggle},
        {"HighContrast", &game::GameSettings::SetSystemAsksMoreContrast,
         &game::GameSettings::IsHighContrastOn, &game::SettingsPanel::highContrastToggle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The wish is set before MakeRuntime and must still hold in the new runtime, so it
        // outlives a runtime. That is why Restore takes it back when the pass ends, even on an
        // early exit; otherwise it would leak into the next pass and into other tests.
        c.tell(true);
        struct Restore {
            void (*tell)(bool);
            ~Restore() { tell(false); }
        } restore{c.tell};
        MakeRuntime();
        Build();
        ui.settingsButton->onClick.Invoke();
        Frames(1);
        engine::Toggle* toggle = ui.settingsPanel->*c.toggle;
        EXPECT_TRUE(toggle->isOn());
        EXPECT_TRUE(c.read());
        EXPECT_FALSE(rt->prefs().HasKey(c.key)) << "the system's wish is not stored";
        // The toggle starts on because of the system, so one click stores 0. The system's wish is
        // still true at this point, which makes the false reading below proof that the stored
        // choice comes first.
        toggle->OnPointerClick();
        EXPECT_EQ(rt->prefs().GetInt(c.key, -1), 0);
        EXPECT_FALSE(c.read()) << "the player's own choice wins";
        EXPECT_FALSE(game::GameSettings::IsLargerBadgesOn()) << "only the wish asked for follows the system";
        for (const Case& other : cases) {
            if (&other != &c) {
                EXPECT_FALSE(other.read()) << other.key;
            }
        }
    }
}

TEST_F(UiTest, SafeAreaAnchorsFollowTheScreen) {
    struct Case {
        int w, h;
        engine::Rect safe;
        engine::Vec2 min, max;
    };
    // Anchors are fractions of the screen. In the first case the safe area runs from y = 80 to 80
    // + 2220 = 2300, giving 80 / 2400 and 2300 / 2400; the second has no cut-out and gives the
    // full 0 to 1.
    const Case cases[] = {
        {1080, 2400, {0, 80, 1080, 2220}, {0, 80.0f / 2400}, {1, 2300.0f / 2400}},
        {1080, 1920, {0, 0, 1080, 1920}, {0, 0}, {1, 1}},
    };
    for (const auto& c : cases) {
        MakeRuntime();
        rt->Service<engine::Screen>().SetSize(c.w, c.h, c.safe);
        EmptyScene();
        engine::GameObject* o = rt->CreateObject("safe");
        // The object stays inactive until it has both components, so SafeArea first becomes active
        // with its RectTransform in place. No frame runs before the checks: activation alone has
        // to set the anchors.
        o->SetActive(false);
        o->AddComponent<engine::RectTransform>();
        auto* area = o->AddComponent<game::SafeArea>();
        o->SetActive(true);
        EXPECT_NEAR(area->minAnchor.y, c.min.y, 1e-6);
        EXPECT_NEAR(area->maxAnchor.y, c.max.y, 1e-6);
        EXPECT_EQ(area->minAnchor.x, c.min.x);
        EXPECT_EQ(area->maxAnchor.x, c.max.x);
        EXPECT_EQ(area->rectTransform->anchorMax(), area->maxAnchor);
    }
}

// Every element's rectangle on the screen, by name, from the canvas down.
std::map<std::string, engine::Rect> ScreenRects(engine::Transform* t,
                                                std::map<std::string, engine::Rect> out = {}) {
    // The map is keyed by name, so of two elements sharing a name the one visited later stays. An
    // object without a RectTransform adds no entry, but its children are still visited.
    if (auto* rect = t->gameObject()->GetComponent<engine::RectTransform>())
        out[t->gameObject()->name()] = rect->worldRect();
    for (engine::Transform* child : t->children())
        out = ScreenRects(child, std::move(out));
    return out;
}

TEST_F(UiTest, AResizedOrTurnedScreenGetsTheLayoutOfOneBuiltAtThatSize) {
    // A phone with a cut-out at the top, turned to landscape (the cut-out now at the left), then a small
    // desktop window without one.
    struct Screen {
        int w, h;
        engine::Rect safe;
    };
    const Screen first{1080, 2400, {0, 80, 1080, 2220}};
    const Screen later[] = {
        {2400, 1080, {80, 0, 2220, 1080}}, {844, 390, {0, 0, 844, 390}}, {540, 960, {0, 0, 540, 960}}};
    MakeRuntime();
    rt->Service<engine::Screen>().SetSize(first.w, first.h, first.safe);
    Build();
    engine::Transform* canvas = ui.controller->transform();
    // The sizes form a chain: each pass resizes the interface built fresh in the pass before, so
    // the last one goes from 844 x 390 to 540 x 960, from landscape back to portrait.
    for (const Screen& s : later) {
        rt->Service<engine::Screen>().SetSize(s.w, s.h, s.safe);
        Frames(1);
        // The rectangles are copied out as plain values, because the next line replaces the
        // runtime that holds these elements.
        const auto resized = ScreenRects(canvas);
        MakeRuntime();
        rt->Service<engine::Screen>().SetSize(s.w, s.h, s.safe);
        Build();
        const auto fresh = ScreenRects(ui.controller->transform());
        ASSERT_EQ(resized.size(), fresh.size());
        for (const auto& [name, r] : fresh) {
            const engine::Rect& got = resized.at(name);
            SCOPED_TRACE(name + " on " + std::to_string(s.w) + " x " + std::to_string(s.h));
            EXPECT_NEAR(got.x, r.x, 0.05f);
            EXPECT_NEAR(got.y, r.y, 0.05f);
            EXPECT_NEAR(got.width, r.width, 0.05f);
            EXPECT_NEAR(got.height, r.height, 0.05f);
        }
        // A portrait layout of 1080 x 1920; turned, 1920 x 1300, so that the short side sets the size.
        const float scale = s.w > s.h ? std::min(float(s.w) / 1920, float(s.h) / 1300)
                                      : std::min(float(s.w) / 1080, float(s.h) / 1920);
        // The button is 120 units wide in the layout. At 2400 x 1080 the scale is min(1.25,
        // 0.831), so about 99.7 pixels; at 844 x 390 it is 0.3, so 36; at 540 x 960 it is 0.5, so
        // 60.
        EXPECT_NEAR(resized.at("SettingsButton").width, 120 * scale, 0.01f);
        EXPECT_NEAR(resized.at("HUD").yMax(), s.safe.yMax(), 0.05f) << "the HUD keeps clear of the cut-out";
        // On the turned phone the safe area starts at x = 80, so this checks the side where the
        // cut-out now lies.
        EXPECT_GE(resized.at("HUD").x, s.safe.x - 0.05f);
        EXPECT_LE(resized.at("SettingsCard").height, float(s.h)) << "the settings fit the screen";
        // The old canvas went with its runtime, so the next pass has to start from the new one.
        canvas = ui.controller->transform();
    }
}

TEST_F(UiTest, TheSwitchesAreSavedAtOnce) {
    const testing_support::TempDir& dir = NewFolder();
    MakeRuntime(dir.path());
    EXPECT_TRUE(game::GameSettings::IsHapticOn()) << "vibration is on until turned off";
    // Each switch is moved away from its default, haptics to off and the others to on, so a value
    // that was not saved would show up as the default after the restart.
    game::GameSettings::SetHapticOn(false);
    game::GameSettings::SetReduceMotionOn(true);
    game::GameSettings::SetLargerBadgesOn(true);
    game::GameSettings::SetHighContrastOn(true);
    MakeRuntime(dir.path());  // the process ended (a browser tab closed) before any other save
    EXPECT_FALSE(game::GameSettings::IsHapticOn());
    EXPECT_TRUE(game::GameSettings::IsReduceMotionOn());
    EXPECT_TRUE(game::GameSettings::IsLargerBadgesOn());
    EXPECT_TRUE(game::GameSettings::IsHighContrastOn());
}

TEST_F(UiTest, HighContrastDeepensTheFaintColoursAndPutsThemBackWhenOff) {
    Build();
    // Looks the element up by name on each call, so it also works after a second Build has
    // replaced the objects. An Image is preferred to a TextLabel on the same object. The result is
    // null if the name is not found or the object has neither.
    auto graphic = [&](const std::string& name) -> engine::Graphic* {
        for (auto* o : rt->FindObjectsOfType<engine::RectTransform>(true)) {
            if (o->gameObject()->name() != name)
                continue;
            if (auto* image = o->gameObject()->GetComponent<engine::Image>())
                return image;
            return o->gameObject()->GetComponent<engine::TextLabel>();
        }
        return nullptr;
    };
    // The orange under cream captions and icons, and orange text on the cream cards.
    const std::string faint[] = {"RestartButton",
                                 content::kSettingsCloseButton,
                                 content::kSuccessCloseButton,
                                 content::kHighContrastToggle,
                                 "SuccessLevelNumber",
                                 "IntroCardHint",
                                 "AccessibilityHeading"};
    // The usual colours are copied before anything is switched, for the exact comparison after
    // contrast is turned off again.
    std::map<std::string, engine::Color> usual;
    for (const std::string& name : faint) {
        ASSERT_NE(graphic(name), nullptr) << name;
        usual[name] = graphic(name)->color;
    }
    engine::Graphic* caption = graphic(std::string(content::kSettingsCloseButton) + "Caption");
    ASSERT_NE(caption, nullptr);
    const engine::Color cream = caption->color;
    // The contrast ratio of two colours as the web's accessibility guidelines measure it.
    const auto contrast = [](const engine::Color& a, const engine::Color& b) {
        const auto luminance = [](const engine::Color& k) {
            // Turns a gamma-encoded channel into linear light, which the weighted sum below needs.
            const auto lin = [](float c) {
                return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
            };
            return 0.2126f * lin(k.r) + 0.7152f * lin(k.g) + 0.0722f * lin(k.b);
        };
        const float la = luminance(a), lb = luminance(b);
        // The lighter colour always goes on top, so the order of the arguments does not matter.
        // Equal colours give 1, and black against white gives 1.05 / 0.05 = 21.
        return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
    };

    // The panel has to be shown and run for a frame first, since it only starts then and its
    // toggle has no effect on the settings before it listens.
    ui.settingsButton->onClick.Invoke();
    Frames(1);
    ui.settingsPanel->highContrastToggle->OnPointerClick();
    Frames(1);
    for (const std::string& name : faint) {
        // Cream on it, or it on the cream cards: 4.5 to 1, what small text asks for (the usual 1.9 and 3.7).
        EXPECT_GE(contrast(graphic(name)->color, cream), 4.5f) << name << ", a frame after the flip";
    }
    EXPECT_EQ(caption->color, cream) << "the captions stay cream, now on a deeper orange";
    ui.settingsPanel->highContrastToggle->OnPointerClick();
    Frames(1);
    // The comparison is exact, so the usual colours have to be restored as they were, not
    // approximated by reversing the deepening.
    for (const std::string& name : faint)
        EXPECT_EQ(graphic(name)->color, usual[name]) << name << ": off gives the usual colour back";

    // Stored on, the next level's interface is built in the deep colours before its first frame.
    game::GameSettings::SetHighContrastOn(true);
    Build();
    // No frame has run since Build. The cream used here is the copy taken from the first
    // interface, so it stays valid although that scene has been replaced.
    for (const std::string& name : faint)
        EXPECT_GE(contrast(graphic(name)->color, cream), 4.5f) << name << " in a new level";
}

}  // namespace
