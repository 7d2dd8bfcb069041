// Anchored rectangles on a screen-space canvas: pixels, stretching, pivots, screen changes, tweens
// and copies.
#include "engine/ui/rect_transform.hpp"

#include <gtest/gtest.h>

#include "engine/object_store.hpp"
#include "ui_fixture.hpp"

using engine::Rect;
using engine::Vec2;
using engine::Vec3;

namespace {

// Compares rectangles worked out by hand with what a RectTransform reports on a 1000 x 2000 pixel
// screen. Most elements come from the fixture's Element(), and the expected numbers follow one
// rule: the anchors pick a point or span of the parent, the position shifts the pivot from there,
// and the size is added to the span. The remaining tests change something afterwards (the screen
// size, the parent's scale, the world position, the parent itself) and look at which of
// worldRect() and anchoredPosition() stays put.
class RectTransformTest : public ui_test::UiTest {};

TEST_F(RectTransformTest, AnchorsPivotAndOffsetsGiveScreenPixels) {
    struct Case {
        Vec2 anchorMin, anchorMax, pivot, position, size;
        Rect expected;
    };
    const Case cases[] = {
        // centred 200 x 100
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {400, 950, 200, 100}},
        // top-right corner, pivot at its own top-right, 10 px in from both edges
        {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {300, 80}, {690, 1910, 300, 80}},
        // stretched over the whole width along the bottom, 50 px high
        {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 50}, {0, 0, 1000, 50}},
        // full screen with a 20 px inset
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {20, 20, 960, 1960}},
    };
    // Elements of earlier cases stay on the canvas. They do not disturb later ones, because each
    // is placed from the canvas and not from its siblings.
    for (const Case& c : cases) {
        auto* r = Element("e", c.anchorMin, c.anchorMax, c.position, c.size, nullptr, c.pivot);
        EXPECT_EQ(r->worldRect(), c.expected);
        EXPECT_EQ(r->anchoredPosition(), c.position);
    }
}

TEST_F(RectTransformTest, PlacingInOneStepEqualsTheThreeSetters) {
    struct Case {
        // Size stands before position here, in the order Place() takes them. Element() takes
        // position first, so the two calls below pass the same fields in a different order.
        Vec2 anchorMin, anchorMax, size, position;
    };
    const Case cases[] = {
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0}},
        {{1, 1}, {1, 1}, {300, 80}, {-10, -10}},
        {{0, 0}, {1, 0}, {0, 50}, {3.25f, 7.5f}},
        {{0.08f, 0.3f}, {0.92f, 0.3f}, {0, 110}, {-85, 0}},
    };
    // The anchors span 600 x 1400 px, which the size changes to 570 x 1440. With its centre at
    // (415, 1080) the parent covers (130, 360) to (700, 1800), so neither its origin nor its size
    // matches the canvas.
    auto* parent = Element("parent", {0.1f, 0.2f}, {0.7f, 0.9f}, {15, -20}, {-30, 40});
    for (const Case& c : cases) {
        for (engine::GameObject* under : {canvas->gameObject(), parent->gameObject()}) {
            auto* one = scene->CreateObject("one", under->transform())->AddComponent<engine::RectTransform>();
            one->Place(c.anchorMin, c.anchorMax, c.size, c.position);
            auto* three = Element("three", c.anchorMin, c.anchorMax, c.position, c.size, under);
            EXPECT_EQ(one->transform()->localPosition(), three->transform()->localPosition());
            EXPECT_EQ(one->rect(), three->rect());
            EXPECT_EQ(one->worldRect(), three->worldRect());
            EXPECT_EQ(one->anchoredPosition(), c.position);
            // Both follow the parent alike afterwards.
            rt->Service<engine::Screen>().SetSize(1200, 1800);
            EXPECT_EQ(one->worldRect(), three->worldRect());
            // Back to the fixture's size, so that the next pass again places its elements on a
            // 1000 x 2000 screen before the resize.
            rt->Service<engine::Screen>().SetSize(1000, 2000);
        }
    }
}

TEST_F(RectTransformTest, NestedElementsAnchorToTheirParent) {
    auto* panel = Element("panel", {0, 0}, {0, 0}, {100, 200}, {400, 400}, nullptr, {0, 0});
    auto* child = Element("child", {1, 1}, {1, 1}, {0, 0}, {50, 50}, panel->gameObject(), {1, 1});
    // The panel's top-right corner is at (500, 600). The child hangs from it by its own top-right
    // corner, hence 450 and 550.
    EXPECT_EQ(child->worldRect(), (Rect{450, 550, 50, 50}));
    panel->transform()->SetLocalScale(2.0f);
    // Scaling works about the pivot. The panel's pivot is its lower-left corner, so (100, 200)
    // stays and only the far corner moves, to (900, 1000).
    EXPECT_EQ(panel->worldRect(), (Rect{100, 200, 800, 800}));
    EXPECT_EQ(child->worldRect(), (Rect{800, 900, 100, 100})) << "scale carries into children";
}

TEST_F(RectTransformTest, AnchoredPositionSurvivesAScreenResize) {
    auto* corner = Element("corner", {1, 0}, {1, 0}, {-50, 50}, {100, 100});
    rt->Service<engine::Screen>().SetSize(2000, 1000);
    // The anchor is now at (2000, 0), the centre of the element at (1950, 50), and half of its 100
    // px goes off each side.
    EXPECT_EQ(corner->worldRect(), (Rect{1900, 0, 100, 100}));
    EXPECT_EQ(corner->anchoredPosition(), Vec2(-50, 50));
}

TEST_F(RectTransformTest, WorldPositionIsScreenPixelsSoTweensMoveElements) {
    auto* r = Element("text", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 40});
    r->transform()->SetPosition({250, 300, 0});
    EXPECT_EQ(r->worldRect(), (Rect{200, 280, 100, 40}));
    rt->tweens().Scale(r->transform(), 0.0f, 0.1f).SetEase(engine::Ease::Linear);
    Frames(7);
    // The frames must outlast the 0.1 s tween, as the end value is expected. At scale 0 the
    // rectangle shrinks onto its centred pivot, which is the position set above.
    EXPECT_EQ(r->worldRect(), (Rect{250, 300, 0, 0}));
    rt->tweens().Move(r->transform(), {250, 600, 0}, 0.1f);
    Frames(7);
    // The anchor is the screen centre at y 1000, so a world y of 600 reads as an offset of -400.
    EXPECT_NEAR(r->anchoredPosition().y, 600 - 1000, 1e-3);
}

TEST_F(RectTransformTest, CopiesKeepTheirAnchoredPlacementUnderANewParent) {
    engine::Template prefab("FlyingText");
    // The placement is set on the template's root, outside the canvas. It has to travel as anchors
    // and offset to give the right pixels once the copy has a parent.
    auto* t = prefab.root()->AddComponent<engine::RectTransform>();
    t->SetAnchors({0, 0}, {0, 0});
    t->SetPivot({0, 0});
    t->SetAnchoredPosition({10, 20});
    t->SetSizeDelta({100, 30});
    auto* copy = engine::Instantiate(prefab.root(), *scene, canvas->transform());
    auto* r = copy->GetComponent<engine::RectTransform>();
    EXPECT_EQ(r->worldRect(), (Rect{10, 20, 100, 30}));
    // Reparenting keeps the world placement.
    auto* holder = Element("holder", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
    copy->transform()->SetParent(holder->transform());
    // The holder's lower-left corner is at (495, 995). Had the copy kept its offset of (10, 20)
    // instead of its world place, it would now be at (505, 1015).
    EXPECT_EQ(r->worldRect(), (Rect{10, 20, 100, 30}));
}

}  // namespace
