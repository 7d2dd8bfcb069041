// A real level in the app: the board is drawn where the camera sees it, also through an off-centre
// projection on a screen with cut-outs, and a click on a cat through SDL events selects it (its
// highlighter's frame shows).
#include "app/render/scene_renderer.hpp"
#include "app_fixture.hpp"

#include <optional>

#include "engine/camera.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/presentation/actor_highlighter.hpp"
#include "game/rules/box.hpp"
#include "game/rules/cat.hpp"
#include "game/ui/intro_card.hpp"

namespace app_testing {
namespace {

class BoardDrawingTest : public AppTest {
protected:
    void OpenLevel(int level, std::optional<engine::Rect> safeArea = std::nullopt) {
        app::AppOptions o;
        o.levelNumber = level;
        o.safeArea = safeArea;
        OpenApp(o);
        RunFrames(3);  // start-up scene, then the level scene comes to life
        // A level that brings something new opens with its card; the player taps it away first.
        if (auto* card = app_->runtime().FindObjectOfType<game::ui::IntroCard>(); card && card->IsShowing()) {
            card->OnTap();
            RunFrames(1);
        }
    }

    /// SDL pixel of a world point through the scene's main camera.
    SDL_Point OnScreen(engine::Vec3 world) {
        engine::Camera* cam = engine::Camera::main(app_->runtime());
        EXPECT_NE(cam, nullptr);
        if (!cam)
            return {0, 0};
        const engine::Vec3 s = cam->WorldToScreenPoint(world);
        return {int(s.x), app_->pixelHeight() - int(s.y)};
    }

    /// Whether hiding `cat` changes the pixel at `p` by more than `by`: the cat is drawn there. Leaves
    /// the cat shown, the frame drawn again.
    bool DrawnAt(game::Cat& cat, SDL_Point p, int by) {
        const SDL_Color withCat = PixelAt(p.x, p.y);
        cat.gameObject()->SetActive(false);
        RunFrames(1);
        const bool drawn = ColorDistance(withCat, PixelAt(p.x, p.y)) > by;
        cat.gameObject()->SetActive(true);
        RunFrames(1);
        return drawn;
    }

    game::Cat* FirstFreeCat() {
        for (game::Cat* c : app_->runtime().FindObjectsOfType<game::Cat>()) {
            if (!c->IsLocked())
                return c;
        }
        return nullptr;
    }
};

TEST_F(BoardDrawingTest, CatsAndBoxesAreDrawnAtTheirCameraProjection) {
    OpenLevel(5);
    game::Cat* cat = FirstFreeCat();
    ASSERT_NE(cat, nullptr);
    // The same frame without the cat shows the grass under it.
    EXPECT_TRUE(DrawnAt(*cat, OnScreen(cat->transform()->position() + engine::Vec3(0, 0.3f, 0)), 60));

    auto boxes = app_->runtime().FindObjectsOfType<game::Box>();
    ASSERT_FALSE(boxes.empty());
    const SDL_Point b = OnScreen(boxes[0]->transform()->position() + engine::Vec3(0, 0.4f, -0.3f));
    const SDL_Color withBox = PixelAt(b.x, b.y);
    boxes[0]->gameObject()->SetActive(false);
    RunFrames(1);
    EXPECT_GT(ColorDistance(withBox, PixelAt(b.x, b.y)), 40);
}

TEST_F(BoardDrawingTest, ClickOnACatSelectsIt) {
    OpenLevel(5);
    game::Cat* cat = FirstFreeCat();
    ASSERT_NE(cat, nullptr);
    ASSERT_NE(cat->highlighter, nullptr);
    ASSERT_NE(cat->highlighter->selectionFrame, nullptr);
    EXPECT_FALSE(cat->highlighter->selectionFrame->activeSelf());
    const SDL_Point p = OnScreen(cat->transform()->position() + engine::Vec3(0, 0.35f, 0));
    PushClick(p.x, p.y);
    RunFrames(2);
    EXPECT_TRUE(cat->highlighter->selectionFrame->activeSelf());
}

// With cut-outs the board is framed into the safe area through a lens shift: it must be drawn with the
// same shifted projection that the taps are cast through, or a click would land beside the cat.
TEST_F(BoardDrawingTest, OffCentreTheCatIsDrawnAndClickedWhereTheCameraSeesIt) {
    OpenLevel(5, engine::Rect{200, 300, 340, 660});
    engine::Camera* cam = engine::Camera::main(app_->runtime());
    ASSERT_NE(cam, nullptr);
    ASSERT_GT(cam->lensShift.x, 0.1f) << "the safe area's middle lies right of the screen's";
    ASSERT_GT(cam->lensShift.y, 0.1f) << "and above it";
    game::Cat* cat = FirstFreeCat();
    ASSERT_NE(cat, nullptr);
    const SDL_Point p = OnScreen(cat->transform()->position() + engine::Vec3(0, 0.3f, 0));
    EXPECT_TRUE(DrawnAt(*cat, p, 60)) << "the cat is drawn where the camera sees it";
    EXPECT_FALSE(cat->highlighter->selectionFrame->activeSelf());
    PushClick(p.x, p.y);
    RunFrames(2);
    EXPECT_TRUE(cat->highlighter->selectionFrame->activeSelf()) << "and a click there selects it";
}

TEST_F(BoardDrawingTest, ClickOnTheHudDoesNotReachTheBoard) {
    OpenLevel(5);
    // Every button of the HUD takes its taps: the finger is over the UI, so the board ignores it.
    engine::Button* hudButton = nullptr;
    for (engine::Button* b : app_->runtime().FindObjectsOfType<engine::Button>())
        hudButton = hudButton ? hudButton : b;
    ASSERT_NE(hudButton, nullptr);
    const engine::Rect r = hudButton->gameObject()->GetComponent<engine::RectTransform>()->worldRect();
    bool overGui = false;
    app_->runtime().input().onFingerDown.Subscribe([&](const engine::Finger& f) { overGui = f.isOverGui; });
    PushClick(int(r.center().x), app_->pixelHeight() - int(r.center().y));
    RunFrames(1);
    EXPECT_TRUE(overGui);
}

TEST_F(BoardDrawingTest, APressOnAHudButtonDraggedOntoACatClicksNeither) {
    OpenLevel(5);
    game::Cat* cat = FirstFreeCat();
    ASSERT_NE(cat, nullptr);
    engine::Button* settingsButton = nullptr;
    for (engine::Button* b : app_->runtime().FindObjectsOfType<engine::Button>()) {
        if (b->gameObject()->name() == "SettingsButton")
            settingsButton = b;
    }
    ASSERT_NE(settingsButton, nullptr);
    int clicks = 0;
    settingsButton->onClick.Subscribe([&] { ++clicks; });
    const engine::Rect r = settingsButton->gameObject()->GetComponent<engine::RectTransform>()->worldRect();
    const SDL_Point catAt = OnScreen(cat->transform()->position() + engine::Vec3(0, 0.35f, 0));
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = int(r.center().x);
    e.button.y = app_->pixelHeight() - int(r.center().y);
    SDL_PushEvent(&e);
    RunFrames(2);
    e.type = SDL_MOUSEMOTION;
    e.motion.x = catAt.x;
    e.motion.y = catAt.y;
    SDL_PushEvent(&e);
    RunFrames(2);
    e = {};
    e.type = SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = catAt.x;
    e.button.y = catAt.y;
    SDL_PushEvent(&e);
    RunFrames(2);
    EXPECT_EQ(clicks, 0) << "released over the board, not over the button";
    EXPECT_FALSE(cat->highlighter->selectionFrame->activeSelf()) << "the press began over the UI";
}

}  // namespace
}  // namespace app_testing
