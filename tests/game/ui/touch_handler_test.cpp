// Touches become cat and box selections through the real ray cast.
#include "game/ui/touch_handler.hpp"

#include <gtest/gtest.h>

#include "engine/camera.hpp"
#include "engine/game_object.hpp"
#include "engine/physics/sphere_collider.hpp"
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

class TouchHandlerTest : public testing_support::LevelFixture {
protected:
    void SetUp() override {
        Load(R"({"version": 1, "board": {"columns": 3, "rows": 3}, "cells": ["...", "...", "..."],
          "cats": [{"id": 1, "at": [0, 0]}], "boxes": [{"cells": [[2, 2]], "accepts": [{"id": 1, "count": 1}]}]})");
        touch->onClickCat.Subscribe([this](game::Cat* c) { hitCats.push_back(c); });
        touch->onClickBox.Subscribe([this](game::Box* b) { hitBoxes.push_back(b); });
    }
    engine::Vec2 ScreenOf(engine::GameObject* o, engine::Vec3 offset = {0, 0.3f, 0}) const {
        const engine::Vec3 s = touch->cam->WorldToScreenPoint(o->transform()->position() + offset);
        return {s.x, s.y};
    }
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
    cats[0]->gameObject()->SetLayer(8);
    const engine::Vec3 camPos = touch->cam->transform()->position();
    const engine::Vec3 away = glm::normalize(cats[0]->transform()->position() - camPos);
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
    const std::size_t listening = rt->input().onFingerDown.ListenerCount();
    touch->SetEnabled(false);
    touch->SetEnabled(true);
    EXPECT_EQ(rt->input().onFingerDown.ListenerCount(), listening) << "enabling again subscribes once";
    EmptyScene("Next");  // the level scene and its handler go
    EXPECT_EQ(rt->input().onFingerDown.ListenerCount(), listening - 1);
    rt->input().QueueFingerDown({10, 10});
    Frames(1);  // nothing calls the destroyed handler
}

}  // namespace
