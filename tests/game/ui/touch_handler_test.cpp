// Touches become cat and box selections through the real ray cast.
#include "game/ui/touch_handler.hpp"

#include <gtest/gtest.h>

#include "engine/camera.hpp"
#include "engine/game_object.hpp"
#include "engine/physics/sphere_collider.hpp"
#include "engine/screen.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/board/grid_cell.hpp"
#include "game/fixtures/level_fixture.hpp"
#include "game/rules/box.hpp"
#include "game/rules/cat.hpp"

namespace {

// Loads a small board, aims fingers at objects by projecting their world positions to the screen,
// and records what the touch handler reports. The path under test runs from a queued finger-down
// through a frame to the handler's ray cast and its click events, whose listeners fill two
// vectors. The first fixture aims with the camera's own WorldToScreenPoint. The second does the
// projection by hand, to check touches while the view is shifted off the screen's middle. Both
// vectors keep growing until they are cleared, so counts are totals within a test.
class TouchHandlerTest : public testing_support::LevelFixture {
protected:
    void SetUp() override {
        Load(R"({"version": 1, "board": {"columns": 3, "rows": 3}, "cells": ["...", "...", "..."],
          "cats": [{"id": 1, "at": [0, 0]}], "boxes": [{"cells": [[2, 2]], "accepts": [{"id": 1, "count": 1}]}]})");
        touch->onClickCat.Subscribe([this](game::Cat* c) { hitCats.push_back(c); });
        touch->onClickBox.Subscribe([this](game::Box* b) { hitBoxes.push_back(b); });
    }
    // The default offset aims 0.3 above the object's origin, at its body rather than the floor
    // point it stands on. Pass a zero offset to aim at a bare cell. The projected depth is
    // dropped, since a touch needs only x and y.
    engine::Vec2 ScreenOf(engine::GameObject* o, engine::Vec3 offset = {0, 0.3f, 0}) const {
        const engine::Vec3 s = touch->cam->WorldToScreenPoint(o->transform()->position() + offset);
        return {s.x, s.y};
    }
    // A queued finger is handled when a frame runs, so one frame passes before the caller reads
    // the hit vectors. No finger-up is queued: a selection has to come from the press alone.
    void Touch(engine::Vec2 at) {
        rt->input().QueueFingerDown(at);
        Frames(1);
    }
    std::vector<game::Cat*> hitCats;
    std::vector<game::Box*> hitBoxes;
};

TEST_F(TouchHandlerTest, AFingerOnACatOrABoxSelectsIt) {
    Touch(ScreenOf(cats[0]->gameObject()));
    ASSERT_EQ(hitCats.size(), 1u);
    EXPECT_EQ(hitCats[0], cats[0]);
    Touch(ScreenOf(boxes[0]->gameObject()));
    ASSERT_EQ(hitBoxes.size(), 1u);
    EXPECT_TRUE(hitCats.size() == 1u) << "a box is not a cat";
    // This touch must add to neither vector, so the total stays at 2: one cat and one box from the
    // touches before.
    Touch(ScreenOf(Cell(1, 1)->gameObject(), {0, 0, 0}));
    EXPECT_EQ(hitCats.size() + hitBoxes.size(), 2u) << "an empty cell selects nothing";
}

TEST_F(TouchHandlerTest, TheUserInterfaceTakesTouchesFirst) {
    // A button right over the cat.
    const engine::Vec2 at = ScreenOf(cats[0]->gameObject());
    engine::GameObject* canvas = rt->scenes().GetActiveScene()->CreateObject("TestCanvas");
    canvas->AddComponent<engine::RectTransform>()->SetAnchors({0, 0}, {1, 1});
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* canvasObject =
        rt->scenes().GetActiveScene()->CreateObject("TestButton", canvas->transform());
    auto* rect = canvasObject->AddComponent<engine::RectTransform>();
    // With both anchors at the bottom-left corner, the anchored position is measured from the
    // screen's origin, so the cat's screen point can be used as it is.
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetSizeDelta({200, 200});
    rect->SetAnchoredPosition(at);
    canvasObject->AddComponent<engine::Image>();
    canvasObject->AddComponent<engine::Button>();
    Touch(at);
    EXPECT_TRUE(hitCats.empty());
}

TEST_F(TouchHandlerTest, OtherLayersAndFarObjectsAreNotHit) {
    cats[0]->gameObject()->SetLayer(3);
    Touch(ScreenOf(cats[0]->gameObject()));
    EXPECT_TRUE(hitCats.empty());
    // Layer 8 goes back on before the distance check, so that layer 3 cannot be the reason for the
    // second miss.
    cats[0]->gameObject()->SetLayer(8);
    const engine::Vec3 camPos = touch->cam->transform()->position();
    const engine::Vec3 away = glm::normalize(cats[0]->transform()->position() - camPos);
    // The screen point is taken before the cat moves, so the touch is still aimed where the cat
    // stood. The cat then goes 1001 units from the camera, one past the limit.
    const engine::Vec2 at = ScreenOf(cats[0]->gameObject());
    cats[0]->transform()->SetPosition(camPos + away * 1001.0f);
    Touch(at);
    EXPECT_TRUE(hitCats.empty()) << "beyond 1000 units";
}

TEST_F(TouchHandlerTest, ASentCatTakesNoMoreTouches) {
    // Aim at the cat first: it is hit. Once sent it gives up its collider, so taps reach what lies behind.
    const engine::Vec2 atCat = ScreenOf(cats[0]->gameObject());
    Touch(atCat);
    ASSERT_EQ(hitCats.size(), 1u);
    // The path holds only the point the cat itself reports and the callback does nothing, so the
    // second touch does not miss because the cat was sent elsewhere.
    cats[0]->MovePath({cats[0]->GetCachedPosition()}, [] {});
    Touch(atCat);
    EXPECT_EQ(hitCats.size(), 1u) << "the sent cat takes no more touches";
}

TEST_F(TouchHandlerTest, ADisabledHandlerSelectsNothing) {
    touch->SetEnabled(false);
    Touch(ScreenOf(cats[0]->gameObject()));
    EXPECT_TRUE(hitCats.empty());
}

TEST_F(TouchHandlerTest, AHandlerThatLeavesLeavesNoListenerOnTheInput) {
    // This baseline already includes the handler's own subscription, which is why the count must
    // return to it after off and on, and drop to one less once the handler's scene is gone.
    const std::size_t listening = rt->input().onFingerDown.ListenerCount();
    touch->SetEnabled(false);
    touch->SetEnabled(true);
    EXPECT_EQ(rt->input().onFingerDown.ListenerCount(), listening) << "enabling again subscribes once";
    EmptyScene("Next");  // the level scene and its handler go
    EXPECT_EQ(rt->input().onFingerDown.ListenerCount(), listening - 1);
    rt->input().QueueFingerDown({10, 10});
    Frames(1);  // nothing calls the destroyed handler
}

// On a phone with cut-outs the board is framed into the safe area through an off-centre projection; a
// tap where a cat is drawn (through the camera's projection and view matrices, as the renderer draws
// it) must cast its ray through that cat, and a tap on an empty cell must hit nothing. (No box is
// tapped: with a cat selected that would send it off.)
class OffCentreTouchTest : public testing_support::LevelFixture {
protected:
    // The eight cats fill rows 0 and 1 and match the box's count of 8. The box takes column 3 of
    // row 2, which leaves columns 0 to 2 of that row empty for the taps that must hit nothing.
    void SetUp() override {
        Load(R"({"version": 1, "board": {"columns": 4, "rows": 3}, "cells": ["....", "....", "...."],
          "cats": [{"id": 1, "at": [0, 0]}, {"id": 1, "at": [1, 0]}, {"id": 1, "at": [2, 0]}, {"id": 1, "at": [3, 0]},
                   {"id": 1, "at": [0, 1]}, {"id": 1, "at": [1, 1]}, {"id": 1, "at": [2, 1]}, {"id": 1, "at": [3, 1]}],
          "boxes": [{"cells": [[3, 2]], "accepts": [{"id": 1, "count": 8}]}]})");
        touch->onClickCat.Subscribe([this](game::Cat* c) { hitCats.push_back(c); });
        touch->onClickBox.Subscribe([this](game::Box* b) { hitBoxes.push_back(b); });
    }
    engine::Vec2 Drawn(engine::Vec3 world) const {
        const engine::Camera& cam = *touch->cam;
        // Dividing by w gives coordinates from -1 to 1, which are then mapped to pixels: 0 on a
        // 540-wide screen becomes (0 + 1) * 0.5 * 540 = 270. WorldToScreenPoint is not used here,
        // so an error it shared with the ray cast could not cancel out unnoticed.
        const engine::Vec4 clip = cam.projectionMatrix() * cam.worldToCameraMatrix() * engine::Vec4(world, 1);
        const auto& screen = rt->Service<engine::Screen>();
        return {(clip.x / clip.w + 1) * 0.5f * float(screen.width()),
                (clip.y / clip.w + 1) * 0.5f * float(screen.height())};
    }
    std::vector<game::Cat*> hitCats;
    std::vector<game::Box*> hitBoxes;
};

TEST_F(OffCentreTouchTest, ATapHitsTheCatDrawnUnderIt) {
    struct Case {
        int w, h;
        engine::Rect safe;
    } cases[] = {
        {540, 960, {200, 300, 340, 660}},
        {1280, 720, {0, 0, 900, 560}},
        {390, 844, {0, 34, 390, 763}},
    };
    // Each safe area has a middle different from its screen's. In the first case it is (370, 630)
    // against (270, 480); in the last only the height differs, 415.5 against 422.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        rt->Service<engine::Screen>().SetSize(c.w, c.h, c.safe);
        // The camera is framed for the new size during this frame, so lensShift and the matrices
        // are read only afterwards.
        Frames(1);
        ASSERT_NE(touch->cam->lensShift, engine::Vec2(0, 0)) << "the view is off the screen's middle";
        for (game::Cat* cat : cats) {
            const engine::Vec2 at = Drawn(cat->transform()->position() + engine::Vec3(0, 0.3f, 0));
            ASSERT_TRUE(c.safe.Contains(at)) << "drawn inside the safe area";
            hitCats.clear();
            rt->input().QueueFingerDown(at);
            Frames(1);
            // Exactly one hit is required, so a tap that also selected a neighbouring cat would
            // fail here.
            ASSERT_EQ(hitCats.size(), 1u);
            EXPECT_EQ(hitCats[0], cat);
        }
        // The last cat's hit is still stored and has to go before the empty cells are tapped.
        hitCats.clear();
        hitBoxes.clear();
        for (int column = 0; column < 3; ++column) {
            rt->input().QueueFingerDown(Drawn(Cell(column, 2)->transform()->position()));
            Frames(1);
        }
        EXPECT_TRUE(hitCats.empty() && hitBoxes.empty()) << "the empty cells of the back row take nothing";
    }
}

}  // namespace
