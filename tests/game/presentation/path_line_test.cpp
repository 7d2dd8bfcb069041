// Path lines: the start point goes in front of the caller's list, each walk gets its own line, the
// marker circle keeps its height.
#include "game/presentation/path_line_factory.hpp"

#include <gtest/gtest.h>

#include "engine/game_object.hpp"
#include "engine/line_renderer.hpp"
#include "engine/object_store.hpp"
#include "game/presentation/path_line.hpp"
#include "support/runtime_fixture.hpp"

using engine::Vec3;
using game::PathLine;
using game::PathLineFactory;

namespace {

// Draws walks through a factory and inspects what each one leaves behind. DrawPath puts the start
// point into the caller's own list, makes a line from the template under the factory, hands the
// list to its LineRenderer and sets the circle at the start. The tests read the result through the
// returned PathLine, which is null when there is no template.
class PathLineTest : public testing_support::RuntimeTest {
protected:
    void SetUp() override {
        auto& scene = EmptyScene();
        auto prefab = std::make_shared<engine::Template>("PathLine");
        prefab->root()->AddComponent<engine::LineRenderer>();
        engine::GameObject* circle = prefab->CreateObject("Circle", prefab->root()->transform());
        // A small height of its own lets the tests tell a circle that keeps its height from one
        // that takes the height of the path.
        circle->transform()->SetLocalPosition({0, 0.02f, 0});
        // This reference points inside the template. Each copy has to refer to its own circle
        // instead, or all walks would move the same one.
        prefab->root()->AddComponent<PathLine>()->_circle = circle->transform();
        factory = scene.CreateObject("PathLineFactory")->AddComponent<PathLineFactory>();
        factory->lineTemplate = prefab;
    }

    // Needs a line made from SetUp's template, whose root carries the LineRenderer.
    static const engine::LineRenderer& Drawer(const PathLine* line) {
        return *line->gameObject()->GetComponent<engine::LineRenderer>();
    }

    PathLineFactory* factory = nullptr;
};

TEST_F(PathLineTest, StartGoesInFrontOfTheCallersListAndTheLineFollowsItUnchanged) {
    // The last point is higher than the others, so a line flattened to one height would fail the
    // comparison.
    std::vector<Vec3> path{{1, 0.5f, 0}, {2, 0.5f, 0}, {2, 0.7f, 1}};
    const Vec3 start(0, 0.5f, 0);
    PathLine* line = factory->DrawPath(path, start);
    ASSERT_NE(line, nullptr);
    const std::vector<Vec3> expected{start, {1, 0.5f, 0}, {2, 0.5f, 0}, {2, 0.7f, 1}};
    EXPECT_EQ(path, expected) << "the caller's list now begins at the start";
    EXPECT_EQ(Drawer(line).positions(), expected) << "heights included";
    EXPECT_EQ(line->transform()->parent(), factory->transform());
    const Vec3 circle = line->_circle->position();
    // Only x and z are compared with the start, because the circle's y does not come from the
    // path.
    EXPECT_FLOAT_EQ(circle.x, 0);
    EXPECT_FLOAT_EQ(circle.z, 0);
    EXPECT_NE(line->_circle, factory->lineTemplate->root()->GetComponent<PathLine>()->_circle)
        << "the line owns a circle of its own";
}

TEST_F(PathLineTest, EmptyPathGivesASinglePointAtTheStart) {
    std::vector<Vec3> path;
    PathLine* line = factory->DrawPath(path, {3, 0.5f, -2});
    ASSERT_NE(line, nullptr);
    // Nothing but the inserted start is left to draw: the list grows from 0 to 1 point, and the
    // circle still finds its place.
    EXPECT_EQ(Drawer(line).positions(), (std::vector<Vec3>{{3, 0.5f, -2}}));
    EXPECT_EQ(path.size(), 1u);
    EXPECT_FLOAT_EQ(line->_circle->position().x, 3);
    EXPECT_FLOAT_EQ(line->_circle->position().z, -2);
}

TEST_F(PathLineTest, CircleKeepsItsHeightWhateverThePointSays) {
    std::vector<Vec3> path;
    PathLine* line = factory->DrawPath(path, {0, 0, 0});
    // Taken after drawing, so the loop compares with the world height the circle really has, not
    // with the local 0.02.
    const float height = line->_circle->position().y;
    for (float y : {-5.0f, 0.0f, 9.0f}) {
        line->SetCirclePosition({1.5f, y, 2.5f});
        EXPECT_EQ(line->_circle->position(), Vec3(1.5f, height, 2.5f));
    }
}

TEST_F(PathLineTest, TwoWalksHaveSeparateLines) {
    std::vector<Vec3> a{{1, 0, 0}}, b{{0, 0, 1}, {0, 0, 2}};
    PathLine* first = factory->DrawPath(a, {0, 0, 0});
    PathLine* second = factory->DrawPath(b, {5, 0, 5});
    ASSERT_NE(first, second);
    // Each line counts its own list plus the start: 1 + 1 = 2 points here, 2 + 1 = 3 for the
    // second walk.
    EXPECT_EQ(Drawer(first).positionCount(), 2);
    EXPECT_EQ(Drawer(second).positionCount(), 3);
    // Hiding a line must neither hide its sibling nor take the object away from the factory.
    first->gameObject()->SetActive(false);
    EXPECT_TRUE(second->gameObject()->activeInHierarchy());
    EXPECT_FLOAT_EQ(second->_circle->position().x, 5);
    EXPECT_EQ(factory->transform()->childCount(), 2) << "hidden lines stay under the factory";
}

TEST_F(PathLineTest, WithoutATemplateItLogsAndStillExtendsTheList) {
    factory->lineTemplate.reset();
    std::vector<Vec3> path{{1, 0, 0}};
    // The start is inserted even though no line can be made, so the list still grows from 1 to 2
    // points.
    EXPECT_EQ(factory->DrawPath(path, {0, 0, 0}), nullptr);
    EXPECT_EQ(path.size(), 2u);
    EXPECT_TRUE(logs->Contains(engine::LogLevel::Error, "no line template"));
}

}  // namespace
