// The pointer-over-UI test follows the pointer and the UI's live state.
#include "game/ui/generic_helper.hpp"

#include <gtest/gtest.h>

#include "engine/game_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "support/runtime_fixture.hpp"

using game::helpers::GenericHelper;

namespace {

// Places one image in a canvas corner and checks whether the pointer counts as being over it,
// changing one condition at a time. A true result needs three things together: the pointer inside
// the rectangle, raycastTarget set and the object active. No frame runs between a change and its
// check, so the helper has to answer from current state.
class GenericHelperTest : public testing_support::RuntimeTest {};

TEST_F(GenericHelperTest, TrueOnlyWhileThePointerIsOverAHitTarget) {
    auto& scene = EmptyScene();
    auto* canvas = scene.CreateObject("Canvas")->AddComponent<engine::Canvas>();
    auto* button = scene.CreateObject("Restart", canvas->transform());
    auto* rect = button->AddComponent<engine::RectTransform>();
    // Anchors and pivot at the top-right corner put the 200 x 200 rectangle at x 880 to 1080 and y
    // 1720 to 1920, so (1000, 1800) is inside.
    rect->SetAnchors({1, 1}, {1, 1});
    rect->SetPivot({1, 1});
    rect->SetSizeDelta({200, 200});
    auto* image = button->AddComponent<engine::Image>();

    EXPECT_FALSE(GenericHelper::IsPointerOverUIObject()) << "pointer at the origin";
    rt->input().SetPointerPosition({1000, 1800});  // default screen 1080 x 1920
    EXPECT_TRUE(GenericHelper::IsPointerOverUIObject());
    image->raycastTarget = false;
    EXPECT_FALSE(GenericHelper::IsPointerOverUIObject());
    image->raycastTarget = true;
    button->SetActive(false);
    EXPECT_FALSE(GenericHelper::IsPointerOverUIObject());
}

TEST_F(GenericHelperTest, FalseWithoutAnyUi) {
    EmptyScene();
    rt->input().SetPointerPosition({10, 10});
    EXPECT_FALSE(GenericHelper::IsPointerOverUIObject());
}

}  // namespace
