// Pointer hit tests, click delivery, toggles, and the input's view of fingers over the UI.
#include "engine/ui/ui_system.hpp"

#include <gtest/gtest.h>

#include "engine/ui/button.hpp"
#include "engine/ui/text_label.hpp"
#include "engine/ui/toggle.hpp"
#include "ui_fixture.hpp"

using engine::Vec2;

namespace {

// Drives the UI system with screen points and looks at which graphics are hit, which control gets
// the click and what the input reports for fingers. The pictures are laid out by the fixture on a
// 1000 x 2000 screen, so each point can be checked against the rectangles by hand. RaycastAll()
// shows the raw hit order, while Click() and the PointerDown() and PointerUp() pair go on from the
// topmost hit to a control. Tests then switch off targets, components or whole objects to see what
// drops out.
class UiSystemTest : public ui_test::UiTest {};

TEST_F(UiSystemTest, HitsAreTopmostFirstAndOnlyLiveTargets) {
    auto* back = ImageElement("back", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* panel = ImageElement("panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400});
    // The label is a child of the panel, so it is drawn over it and must come first in the hits.
    auto* label = ImageElement("label", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, panel->gameObject());
    const Vec2 centre(500, 1000);
    EXPECT_EQ(ui().RaycastAll(centre), (std::vector<engine::Graphic*>{label, panel, back}));
    // The panel covers x 300 to 700 and y 800 to 1200, so this point meets only the full-screen
    // picture.
    EXPECT_EQ(ui().RaycastAll({10, 10}), (std::vector<engine::Graphic*>{back}));

    label->raycastTarget = false;
    panel->SetEnabled(false);  // the picture goes, its children stay
    // A second graphic on the label's object, with its own raycastTarget. It is hit although the
    // Image beside it no longer is.
    auto* child = label->gameObject()->AddComponent<engine::TextLabel>();
    EXPECT_EQ(ui().RaycastAll(centre), (std::vector<engine::Graphic*>{child, back}));
    // Unlike disabling the component, deactivating the object takes its whole subtree out, the
    // text included.
    panel->gameObject()->SetActive(false);
    EXPECT_EQ(ui().RaycastAll(centre), (std::vector<engine::Graphic*>{back}));
    back->gameObject()->SetActive(false);
    EXPECT_FALSE(ui().IsPointerOverUi(centre));
}

TEST_F(UiSystemTest, HigherSortingOrderCanvasIsHitFirst) {
    auto* low = ImageElement("low", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* top = scene->CreateObject("Top")->AddComponent<engine::Canvas>();
    top->sortingOrder = 5;
    auto* high = ImageElement("high", {0, 0}, {1, 1}, {0, 0}, {0, 0}, top->gameObject());
    // Moves the first canvas behind the second in sibling order. Going by the hierarchy alone
    // "low" would now be on top, so the expected order can only come from sortingOrder.
    canvas->transform()->SetSiblingIndex(1);
    EXPECT_EQ(ui().RaycastAll({1, 1}), (std::vector<engine::Graphic*>{high, low}));
    top->renderMode = engine::CanvasRenderMode::WorldSpace;
    EXPECT_EQ(ui().RaycastAll({1, 1}), (std::vector<engine::Graphic*>{low}))
        << "world-space UI takes no hits";
}

TEST_F(UiSystemTest, ClickGoesToTheControlUnderTheTopmostGraphic) {
    auto* bg = ImageElement("bg", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* bgButton = bg->gameObject()->AddComponent<engine::Button>();
    // A restart button in the top-left corner with an icon on it.
    auto* restart = ImageElement("restart", {0, 1}, {0, 1}, {100, -100}, {120, 120});
    auto* button = restart->gameObject()->AddComponent<engine::Button>();
    // The button covers x 40 to 160 and y 1840 to 1960, the icon x 70 to 130 and y 1870 to 1930.
    // The first click below lands on the icon, the second at (55, 1850) on the button beside it.
    ImageElement("icon", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {60, 60}, restart->gameObject());
    int clicks = 0, bgClicks = 0;
    button->onClick += [&] { ++clicks; };
    bgButton->onClick += [&] { ++bgClicks; };

    auto onIcon = ui().Click({100, 1900});
    EXPECT_TRUE(onIcon.overUi);
    EXPECT_EQ(onIcon.clicked, button) << "the icon's parent button";
    auto offIcon = ui().Click({55, 1850});
    EXPECT_EQ(offIcon.clicked, button);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(bgClicks, 0);

    button->interactable = false;
    auto blocked = ui().Click({100, 1900});
    EXPECT_TRUE(blocked.overUi);
    // The search for a control ends at the dead button. It does not go on to the background's
    // button, which is still live.
    EXPECT_EQ(blocked.clicked, nullptr);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(bgClicks, 0) << "a dead button still covers what lies behind it";

    bg->gameObject()->SetActive(false);
    // With the background gone nothing lies at this point, and the click result itself converts to
    // false.
    EXPECT_FALSE(ui().Click({500, 500}));
}

TEST_F(UiSystemTest, AControlClicksOnlyWhenPressedAndReleasedOnIt) {
    // Two buttons side by side over a background that takes touches but is no control.
    ImageElement("bg", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* left = ImageElement("left", {0.5f, 0.5f}, {0.5f, 0.5f}, {-150, 0}, {200, 200});
    auto* right = ImageElement("right", {0.5f, 0.5f}, {0.5f, 0.5f}, {150, 0}, {200, 200});
    auto* a = left->gameObject()->AddComponent<engine::Button>();
    auto* b = right->gameObject()->AddComponent<engine::Button>();
    int aClicks = 0, bClicks = 0;
    a->onClick += [&] { ++aClicks; };
    b->onClick += [&] { ++bClicks; };
    // A covers x 250 to 450 and B x 550 to 750, both y 900 to 1100, so onA2 is another point
    // inside A. offBoth is on the background only, and offUi is outside the screen.
    const Vec2 onA(350, 1000), onA2(420, 1050), onB(650, 1000), offBoth(500, 300), offUi(-50, -50);
    struct Case {
        const char* what;
        Vec2 press, release;
        int a, b;
    } cases[] = {
        {"press and release on A", onA, onA, 1, 0},
        {"press on A, release elsewhere on A", onA, onA2, 1, 0},
        {"press on A, dragged to B", onA, onB, 0, 0},
        {"press on A, released over the background", onA, offBoth, 0, 0},
        {"press on A, released off the UI (over the board)", onA, offUi, 0, 0},
        {"press off the UI, released on A", offUi, onA, 0, 0},
        {"press on the background, released on B", offBoth, onB, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both counters start from zero, since the buttons and their listeners are shared by the
        // cases.
        aClicks = bClicks = 0;
        ui().PointerDown(c.press);
        const auto up = ui().PointerUp(c.release);
        EXPECT_EQ(aClicks, c.a);
        EXPECT_EQ(bClicks, c.b);
        // The returned control and the listener calls must agree: a control is reported exactly
        // when one of the two was clicked.
        EXPECT_EQ(up.clicked != nullptr, c.a + c.b > 0);
        EXPECT_FALSE(ui().pressed()) << "a release always ends the press";
    }
    // A release without a press, and a second release after one, click nothing.
    aClicks = 0;
    // Nothing is pressed at this point, because the last case ended with a release. Of the three
    // releases here only the one right after PointerDown() counts.
    ui().PointerUp(onA);
    ui().PointerDown(onA);
    ui().PointerUp(onA);
    ui().PointerUp(onA);
    EXPECT_EQ(aClicks, 1);
    // A control that became dead between press and release does nothing; one that went away neither.
    ui().PointerDown(onA);
    a->interactable = false;
    EXPECT_EQ(ui().PointerUp(onA).clicked, nullptr);
    // Made live again before the next press, so that deactivating the object is the only thing
    // that can stop that click.
    a->interactable = true;
    ui().PointerDown(onA);
    left->gameObject()->SetActive(false);
    EXPECT_EQ(ui().PointerUp(onA).clicked, nullptr);
    EXPECT_EQ(aClicks, 1);
}

TEST_F(UiSystemTest, TogglesFlipOnClickAndNotifyOnlyOnChange) {
    auto* bg = ImageElement("toggle", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    auto* check = ImageElement("check", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 50}, bg->gameObject());
    // The check mark lies in the middle of the toggle, where the clicks below land. With its
    // target off, the toggle's own picture takes the hit.
    check->raycastTarget = false;
    auto* toggle = bg->gameObject()->AddComponent<engine::Toggle>();
    toggle->graphic = check;
    std::vector<bool> seen;
    toggle->onValueChanged += [&](bool on) { seen.push_back(on); };

    // Sets a known start state. The check mark has to follow even though the listener is not told.
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_FALSE(check->enabled());
    toggle->SetIsOn(false);  // no change
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(ui().Click({500, 1000}).clicked, toggle);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(check->enabled());
    ui().Click({500, 1000});
    toggle->SetIsOn(true);
    // The three entries are the first click (on), the second click (off) and SetIsOn(true). The
    // two calls before the clicks left no entry.
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true}));
}

TEST_F(UiSystemTest, FingersKnowWhetherTheyWentDownOverTheUi) {
    // A strip over the full width, 200 px high with its centre at y 1900, so it covers y 1800 to
    // 2000. The first finger at y 1950 is on it, the second at y 500 is not.
    ImageElement("hud", {0, 1}, {1, 1}, {0, -100}, {0, 200});
    std::vector<engine::Finger> fingers;
    rt->input().onFingerDown += [&](const engine::Finger& f) { fingers.push_back(f); };
    rt->input().QueueFingerDown({500, 1950});
    rt->input().QueueFingerDown({500, 500});
    // Queued fingers reach the listeners when a frame runs, so the list is filled only after this.
    Frames(1);
    ASSERT_EQ(fingers.size(), 2u);
    EXPECT_TRUE(fingers[0].isOverGui);
    EXPECT_TRUE(fingers[0].startedOverGui);
    EXPECT_FALSE(fingers[1].isOverGui);
}

}  // namespace
