// Engine UI widgets in the app: drawn where their rectangles are, and clicked through SDL events
// before (and instead of) the board.
#include "app_fixture.hpp"
#include "engine/game_object.hpp"
#include "engine/scene.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text_label.hpp"

namespace app_testing {
namespace {

// Puts a one-button scene into the running app and checks, through pixels and SDL mouse events,
// that the button shows where its rectangle is and takes the clicks made on it. LoadButtonScene
// registers a scene builder and loads it at once; the builder ties the button's onClick to
// clicks_, which the tests compare after running frames. Each test opens the app first, then loads
// the scene, and runs frames between pushing an event and looking at its result.
class UiDrawingTest : public AppTest {
protected:
    /// Loads a scene holding one canvas with a red button (200 x 100 pixels, centred 150 px above the
    /// screen's centre) carrying a label.
    void LoadButtonScene() {
        // The builder passed here runs when the scene is loaded below, so button_ is null and no
        // click is counted until then. It captures this, so the fixture must be alive whenever the
        // scene loads.
        app_->runtime().scenes().Register(
            "ButtonScene", "ButtonScene", [this](engine::Scene& s, std::string&) {
                engine::GameObject* canvas = s.CreateObject("Canvas");
                canvas->AddComponent<engine::RectTransform>();
                canvas->AddComponent<engine::Canvas>();
                engine::GameObject* o = s.CreateObject("Button", canvas->transform());
                auto* rect = o->AddComponent<engine::RectTransform>();
                rect->SetSizeDelta({200, 100});
                rect->SetAnchoredPosition({0, 150});
                o->AddComponent<engine::Image>()->color = engine::Color::FromBytes(220, 40, 40);
                button_ = o->AddComponent<engine::Button>();
                button_->onClick.Subscribe([this] { ++clicks_; });
                engine::GameObject* text = s.CreateObject("Caption", o->transform());
                auto* tr = text->AddComponent<engine::RectTransform>();
                tr->SetAnchors({0, 0}, {1, 1});
                tr->SetSizeDelta({0, 0});
                text->AddComponent<engine::TextLabel>()->text = "Go";
                return true;
            });
        // A failed assertion returns from this helper only: the failure is recorded, but the
        // calling test goes on.
        ASSERT_TRUE(app_->runtime().scenes().LoadSceneNow("ButtonScene"));
    }

    engine::Button* button_ = nullptr;
    int clicks_ = 0;
};

TEST_F(UiDrawingTest, ButtonIsDrawnAndTakesTheClick) {
    OpenApp();
    LoadButtonScene();
    std::vector<engine::Finger> fingers;
    // Subscribed before the first click, so the list holds each press in order, on the button or
    // not.
    app_->runtime().input().onFingerDown.Subscribe([&](const engine::Finger& f) { fingers.push_back(f); });
    RunFrames(1);
    // Screen 540 x 960: the button spans x 170..370 and, from the top, y 280..380.
    const SDL_Color inside = PixelAt(190, 300), outside = PixelAt(190, 420);
    EXPECT_LT(ColorDistance(inside, {220, 40, 40, 255}), 30);
    EXPECT_GT(ColorDistance(outside, {220, 40, 40, 255}), 150);

    PushClick(190, 300);
    RunFrames(2);
    EXPECT_EQ(clicks_, 1);
    ASSERT_EQ(fingers.size(), 1u);
    EXPECT_TRUE(fingers[0].isOverGui);

    // y 600 lies below the button's lower edge at 380: the finger is still reported, but the click
    // count stays at 1.
    PushClick(190, 600);
    RunFrames(2);
    EXPECT_EQ(clicks_, 1);
    ASSERT_EQ(fingers.size(), 2u);
    EXPECT_FALSE(fingers[1].isOverGui);
}

/// A left-button event at a window point.
void PushButton(Uint32 type, int x, int y) {
    // Zeroed first, so the fields not set below are 0 rather than garbage.
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

TEST_F(UiDrawingTest, AButtonClicksOnlyWhenTheReleaseIsOnItToo) {
    OpenApp();
    LoadButtonScene();
    RunFrames(1);
    struct Case {
        const char* what;
        // Window points. The first case releases at (350, 370), far from its press but still
        // inside x 170..370 and y 280..380, so it is a click.
        SDL_Point press, release;
        int clicks;
    } cases[] = {
        {"held a few frames, released on it", {190, 300}, {350, 370}, 1},
        {"dragged off and released beside it", {190, 300}, {190, 600}, 0},
        {"pressed beside it and released on it", {190, 600}, {190, 300}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One scene serves all the cases, so the count left by the case before has to be cleared.
        clicks_ = 0;
        PushButton(SDL_MOUSEBUTTONDOWN, c.press.x, c.press.y);
        RunFrames(3);
        EXPECT_EQ(clicks_, 0) << "a press alone clicks nothing";
        PushButton(SDL_MOUSEBUTTONUP, c.release.x, c.release.y);
        RunFrames(2);
        EXPECT_EQ(clicks_, c.clicks);
    }
}

}  // namespace
}  // namespace app_testing
