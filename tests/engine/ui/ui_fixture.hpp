// A screen-space canvas on a small screen, and helpers to put elements on it.
#pragma once

#include "engine/game_object.hpp"
#include "engine/screen.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"
#include "support/runtime_fixture.hpp"

namespace ui_test {

// Gives each UI test a runtime with a 1000 x 2000 screen and one canvas in an empty scene. SetUp()
// fills scene and canvas before the test body runs, and Element() and ImageElement() build on
// them. Tests write their expected pixels as plain numbers, so they depend on this screen size.
class UiTest : public testing_support::RuntimeTest {
protected:
    void SetUp() override {
        rt->Service<engine::Screen>().SetSize(1000, 2000);
        scene = &EmptyScene();
        canvas = scene->CreateObject("Canvas")->AddComponent<engine::Canvas>();
    }

    /// An element with anchors, pivot, offset and size under `parent` (the canvas by default).
    engine::RectTransform* Element(const char* name, engine::Vec2 anchorMin, engine::Vec2 anchorMax,
                                   engine::Vec2 position, engine::Vec2 size,
                                   engine::GameObject* parent = nullptr, engine::Vec2 pivot = {0.5f, 0.5f}) {
        auto* o = scene->CreateObject(name, (parent ? parent : canvas->gameObject())->transform());
        auto* r = o->AddComponent<engine::RectTransform>();
        r->SetAnchors(anchorMin, anchorMax);
        r->SetPivot(pivot);
        r->SetSizeDelta(size);
        // The offset runs from the anchors to the pivot, both of which are already set here.
        r->SetAnchoredPosition(position);
        return r;
    }
    // There is no pivot parameter, so the pivot is the centre. The Image is returned, and its
    // object is reached through gameObject().
    engine::Image* ImageElement(const char* name, engine::Vec2 anchorMin, engine::Vec2 anchorMax,
                                engine::Vec2 position, engine::Vec2 size,
                                engine::GameObject* parent = nullptr) {
        return Element(name, anchorMin, anchorMax, position, size, parent)
            ->gameObject()
            ->AddComponent<engine::Image>();
    }
    // Looked up in rt on each call, so no pointer to the service is kept.
    engine::UiSystem& ui() { return rt->Service<engine::UiSystem>(); }

    engine::Scene* scene = nullptr;
    engine::Canvas* canvas = nullptr;
};

}  // namespace ui_test
