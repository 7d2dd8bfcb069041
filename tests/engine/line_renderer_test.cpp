// Polyline points and copies from a template.
#include "engine/line_renderer.hpp"

#include <gtest/gtest.h>

#include "engine/game_object.hpp"
#include "engine/object_store.hpp"
#include "support/runtime_fixture.hpp"

using engine::Vec3;

namespace {

class LineRendererTest : public testing_support::RuntimeTest {};

TEST_F(LineRendererTest, PointsAreSetInOrderAndOutOfRangeIsReported) {
    auto* line = EmptyScene().CreateObject("line")->AddComponent<engine::LineRenderer>();
    // Growing fills the new points with zeros, which is why point 1, never set, is expected as {0,
    // 0, 0} below.
    line->SetPositionCount(3);
    line->SetPosition(0, {1, 2, 3});
    line->SetPosition(2, {4, 5, 6});
    EXPECT_EQ(line->positions(), (std::vector<Vec3>{{1, 2, 3}, {0, 0, 0}, {4, 5, 6}}));
    // With 3 points the valid indices are 0 to 2. Index 3 is logged as an error and changes
    // nothing; the line does not grow to fit.
    line->SetPosition(3, {9, 9, 9});
    EXPECT_EQ(line->positionCount(), 3);
    EXPECT_TRUE(logs->Contains(engine::LogLevel::Error, "point 3 is outside its 3 points"));
    // Shrinking drops points from the end and keeps the first ones.
    line->SetPositionCount(1);
    EXPECT_EQ(line->positions(), (std::vector<Vec3>{{1, 2, 3}}));
}

TEST_F(LineRendererTest, LocalPointsFollowTheObjectAndCopiesAreIndependent) {
    engine::Template prefab("Line");
    auto* original = prefab.root()->AddComponent<engine::LineRenderer>();
    // In local space the object's transform is applied to the points: {1, 0, 0} on an object at
    // {0, 0, 5} gives {1, 0, 5}.
    original->useWorldSpace = false;
    original->width = 0.3f;
    original->SetPositions({{1, 0, 0}});
    auto& scene = EmptyScene();
    auto* copy = engine::Instantiate(prefab.root(), scene)->GetComponent<engine::LineRenderer>();
    ASSERT_NE(copy, nullptr);
    copy->transform()->SetPosition({0, 0, 5});
    EXPECT_EQ(copy->WorldPositions(), (std::vector<Vec3>{{1, 0, 5}}));
    // The copy has its own list of points, so setting two here leaves the template's single point
    // alone, while the width it was copied with stays.
    copy->SetPositions({{0, 0, 0}, {2, 0, 0}});
    EXPECT_EQ(original->positionCount(), 1);
    EXPECT_FLOAT_EQ(copy->width, 0.3f);
}

}  // namespace
