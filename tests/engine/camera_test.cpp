// Camera projection (centred and lens-shifted), screen rays, the main-camera lookup and ground framing,
// on the whole screen and into a part of it.
#include "engine/camera.hpp"

#include <gtest/gtest.h>

#include <array>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/camera_framing.hpp"
#include "engine/game_object.hpp"
#include "engine/screen.hpp"
#include "support/runtime_fixture.hpp"

using engine::Camera;
using engine::Vec2;
using engine::Vec3;

namespace {

class CameraTest : public testing_support::RuntimeTest {
protected:
    Camera* MakeCamera(Vec3 position, float pitchDegrees) {
        auto* o = EmptyScene().CreateObject("Main Camera");
        o->SetTag("MainCamera");
        o->transform()->SetPosition(position);
        o->transform()->SetRotation(glm::angleAxis(glm::radians(pitchDegrees), Vec3(1, 0, 0)));
        return o->AddComponent<Camera>();
    }
};

TEST_F(CameraTest, PointOnTheAxisProjectsToTheScreenCentre) {
    Camera* cam = MakeCamera({0, 0, -10}, 0);
    const Vec3 s = cam->WorldToScreenPoint({0, 0, 5});
    EXPECT_NEAR(s.x, 540, 1e-3);
    EXPECT_NEAR(s.y, 960, 1e-3);
    EXPECT_NEAR(s.z, 15, 1e-4) << "z is the depth in front of the camera";
}

TEST_F(CameraTest, RightAndUpOfTheWorldAreRightAndUpOnScreen) {
    Camera* cam = MakeCamera({0, 0, -10}, 0);
    const Vec3 right = cam->WorldToScreenPoint({1, 0, 0});
    const Vec3 up = cam->WorldToScreenPoint({0, 1, 0});
    EXPECT_GT(right.x, 540);
    EXPECT_NEAR(right.y, 960, 1e-3);
    EXPECT_GT(up.y, 960);
    // The top edge of the view lies at half the vertical field of view.
    const float top = 10.0f * std::tan(glm::radians(30.0f));
    EXPECT_NEAR(cam->WorldToScreenPoint({0, top, 0}).y, 1920, 1e-2);
}

TEST_F(CameraTest, ScreenRayRoundTripsThroughWorldToScreen) {
    Camera* cam = MakeCamera({1, 8, -6}, 55);
    rt->Service<engine::Screen>().SetSize(720, 1280);
    const std::array<Vec2, 4> points = {Vec2(0, 0), Vec2(360, 640), Vec2(700, 100), Vec2(13, 1270)};
    for (Vec2 p : points) {
        const engine::Ray ray = cam->ScreenPointToRay(p);
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5);
        for (float d : {0.0f, 3.0f, 40.0f}) {
            const Vec3 back = cam->WorldToScreenPoint(ray.GetPoint(d));
            EXPECT_NEAR(back.x, p.x, 2e-2) << d;
            EXPECT_NEAR(back.y, p.y, 2e-2) << d;
        }
        const Vec3 w = cam->ScreenToWorldPoint({p.x, p.y, 7.5f});
        EXPECT_NEAR(cam->WorldToScreenPoint(w).z, 7.5f, 1e-4);
    }
}

TEST_F(CameraTest, AnUnshiftedLensIsThePlainPerspective) {
    Camera* cam = MakeCamera({0, 0, 0}, 30);
    cam->fieldOfView = 40;
    rt->Service<engine::Screen>().SetSize(540, 960);
    const engine::Mat4 plain = glm::perspectiveLH_NO(glm::radians(40.0f), 540.0f / 960.0f, 0.3f, 1000.0f);
    EXPECT_EQ(cam->projectionMatrix(), plain) << "bit for bit";
    EXPECT_EQ(cam->projectionMatrix(16.0f / 9.0f),
              glm::perspectiveLH_NO(glm::radians(40.0f), 16.0f / 9.0f, 0.3f, 1000.0f));
}

// A shifted lens moves the whole picture by the same part of the screen, and the screen rays (which
// picking casts) follow it: the ray through a pixel meets what is drawn at that pixel.
TEST_F(CameraTest, ALensShiftMovesThePictureAndTheRaysAlike) {
    rt->Service<engine::Screen>().SetSize(720, 1280);
    for (Vec2 shift : {Vec2(0.1f, 0), Vec2(0, -0.2f), Vec2(-0.15f, 0.05f)}) {
        SCOPED_TRACE(std::to_string(shift.x) + ", " + std::to_string(shift.y));
        Camera* cam = MakeCamera({1, 8, -6}, 55);
        const Vec3 target = cam->transform()->position() + cam->transform()->forward() * 10.0f;
        const Vec3 aside = target + cam->transform()->right() * 1.5f - cam->transform()->up() * 2.0f;
        const Vec3 centred = cam->WorldToScreenPoint(aside);
        cam->lensShift = shift;
        // What lies on the view's axis is drawn at the shifted middle; everything moves as far.
        const Vec3 middle = cam->WorldToScreenPoint(target);
        EXPECT_NEAR(middle.x, 720 * (0.5f + shift.x), 1e-2);
        EXPECT_NEAR(middle.y, 1280 * (0.5f + shift.y), 1e-2);
        const Vec3 moved = cam->WorldToScreenPoint(aside);
        EXPECT_NEAR(moved.x - centred.x, 720 * shift.x, 1e-2);
        EXPECT_NEAR(moved.y - centred.y, 1280 * shift.y, 1e-2);
        EXPECT_NEAR(moved.z, centred.z, 1e-4) << "the depth does not change";
        // The ray through the shifted middle runs along the view's axis.
        const engine::Ray ray = cam->ScreenPointToRay(Vec2(middle));
        EXPECT_NEAR(glm::dot(ray.direction, cam->transform()->forward()), 1.0f, 1e-5);
        // Every pixel's ray, and every point given a depth, lands back on that pixel.
        for (Vec2 p : {Vec2(0, 0), Vec2(360, 640), Vec2(700, 100), Vec2(13, 1270)}) {
            const engine::Ray r = cam->ScreenPointToRay(p);
            const Vec3 back = cam->WorldToScreenPoint(r.GetPoint(20.0f));
            EXPECT_NEAR(back.x, p.x, 2e-2);
            EXPECT_NEAR(back.y, p.y, 2e-2);
            const Vec3 w = cam->ScreenToWorldPoint({p.x, p.y, 7.5f});
            const Vec3 s = cam->WorldToScreenPoint(w);
            EXPECT_NEAR(s.x, p.x, 2e-2);
            EXPECT_NEAR(s.y, p.y, 2e-2);
            EXPECT_NEAR(s.z, 7.5f, 1e-4);
        }
        // The projection matrix is the one the shift is drawn with.
        const engine::Vec4 clip =
            cam->projectionMatrix() * cam->worldToCameraMatrix() * engine::Vec4(aside, 1);
        EXPECT_NEAR((clip.x / clip.w + 1) * 0.5f * 720, moved.x, 1e-2);
        EXPECT_NEAR((clip.y / clip.w + 1) * 0.5f * 1280, moved.y, 1e-2);
    }
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    auto& scene = EmptyScene();
    auto* plain = scene.CreateObject("Other")->AddComponent<Camera>();
    auto* tagged = scene.CreateObject("A");
    tagged->SetTag("MainCamera");
    auto* a = tagged->AddComponent<Camera>();
    auto* second = scene.CreateObject("B");
    second->SetTag("MainCamera");
    auto* b = second->AddComponent<Camera>();
    (void)plain;
    EXPECT_EQ(Camera::main(*rt), a);
    a->SetEnabled(false);
    EXPECT_EQ(Camera::main(), b);
    second->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, GroundFramingKeepsTheWholeRectangleOnPortraitAndLandscape) {
    Camera* cam = MakeCamera({0, 0, 0}, 0);
    const Vec2 board(7, 9);
    for (Vec2 screen : {Vec2(1080, 1920), Vec2(1920, 1080), Vec2(1000, 1000)}) {
        rt->Service<engine::Screen>().SetSize(int(screen.x), int(screen.y));
        engine::GroundFraming framing;
        framing.pitchDegrees = 55;
        framing.margin = 0.1f;
        FrameGroundRectangle(*cam, {0, 0, 0}, board, framing);
        float minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
        for (float x : {-3.5f, 3.5f}) {
            for (float z : {-4.5f, 4.5f}) {
                const Vec3 s = cam->WorldToScreenPoint({x, 0, z});
                ASSERT_GT(s.z, cam->nearClipPlane);
                minX = std::min(minX, s.x), maxX = std::max(maxX, s.x);
                minY = std::min(minY, s.y), maxY = std::max(maxY, s.y);
            }
        }
        const float mx = screen.x * 0.5f * 0.1f, my = screen.y * 0.5f * 0.1f;
        EXPECT_GE(minX, mx - 1);
        EXPECT_LE(maxX, screen.x - mx + 1);
        EXPECT_GE(minY, my - 1);
        EXPECT_LE(maxY, screen.y - my + 1);
        // Tight in at least one direction: the board is as large as it can be.
        const bool tightX = minX < mx + 2 || maxX > screen.x - mx - 2;
        const bool tightY = minY < my + 2 || maxY > screen.y - my - 2;
        EXPECT_TRUE(tightX || tightY) << screen.x << "x" << screen.y;
        const Vec3 centre = cam->WorldToScreenPoint({0, 0, 0});
        EXPECT_NEAR(centre.x, screen.x / 2, 1e-2);
        EXPECT_NEAR(centre.y, screen.y / 2, 1e-2);
        EXPECT_NEAR(cam->transform()->forward().y, -std::sin(glm::radians(55.0f)), 1e-4) << "looks down";
    }
}

// Framing into a part of the screen (the safe area) keeps every corner inside that part with the margin
// taken there, centres the rectangle in it through the lens shift, and uses it to the edge on one side;
// the whole screen as the viewport is the centred framing exactly.
TEST_F(CameraTest, GroundFramingIntoAViewportKeepsTheRectangleInsideIt) {
    struct Case {
        Vec2 screen;
        engine::Rect viewport;  // fractions of the screen
    } cases[] = {
        {{1080, 1920}, {0.0f, 0.05f, 1.0f, 0.9f}},  // notch and home indicator
        {{1920, 1080}, {0.06f, 0.04f, 0.88f, 0.96f}},
        {{1000, 1000}, {0.3f, 0.0f, 0.7f, 0.6f}},  // far off the middle
        {{720, 1280}, {0.0f, 0.0f, 1.0f, 1.0f}},
    };
    const Vec2 board(7, 9);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.screen.x)) + "x" + std::to_string(int(c.screen.y)) + " viewport " +
                     std::to_string(c.viewport.x) + "," + std::to_string(c.viewport.y));
        rt->Service<engine::Screen>().SetSize(int(c.screen.x), int(c.screen.y));
        Camera* cam = MakeCamera({0, 0, 0}, 0);
        engine::GroundFraming framing;
        framing.margin = 0.1f;
        framing.viewport = c.viewport;
        FrameGroundRectangle(*cam, {0.5f, 0, -1}, board, framing);
        const engine::Rect px{c.viewport.x * c.screen.x, c.viewport.y * c.screen.y,
                              c.viewport.width * c.screen.x, c.viewport.height * c.screen.y};
        Vec2 min(1e9f), max(-1e9f);
        for (float x : {-3.0f, 4.0f}) {
            for (float z : {-5.5f, 3.5f}) {
                const Vec3 s = cam->WorldToScreenPoint({x, 0, z});
                ASSERT_GT(s.z, cam->nearClipPlane);
                min = glm::min(min, Vec2(s));
                max = glm::max(max, Vec2(s));
            }
        }
        const float mx = px.width * 0.5f * 0.1f, my = px.height * 0.5f * 0.1f;
        EXPECT_GE(min.x, px.xMin() + mx - 1);
        EXPECT_LE(max.x, px.xMax() - mx + 1);
        EXPECT_GE(min.y, px.yMin() + my - 1);
        EXPECT_LE(max.y, px.yMax() - my + 1);
        const bool tightX = min.x < px.xMin() + mx + 2 || max.x > px.xMax() - mx - 2;
        const bool tightY = min.y < px.yMin() + my + 2 || max.y > px.yMax() - my - 2;
        EXPECT_TRUE(tightX || tightY) << "as large as the viewport allows";
        const Vec3 centre = cam->WorldToScreenPoint({0.5f, 0, -1});
        EXPECT_NEAR(centre.x, px.center().x, 1e-2);
        EXPECT_NEAR(centre.y, px.center().y, 1e-2);

        // The same framing on the whole screen: a centred lens, and no shift left over.
        Camera* whole = rt->scenes().GetActiveScene()->CreateObject("Whole")->AddComponent<Camera>();
        whole->lensShift = {0.3f, 0.3f};
        engine::GroundFraming centred = framing;
        centred.viewport = {0, 0, 1, 1};
        const float distance = FrameGroundRectangle(*whole, {0.5f, 0, -1}, board, centred);
        EXPECT_EQ(whole->lensShift, Vec2(0, 0));
        EXPECT_EQ(whole->transform()->rotation(), cam->transform()->rotation()) << "the same angles";
        if (c.viewport == engine::Rect{0, 0, 1, 1}) {
            EXPECT_EQ(cam->lensShift, Vec2(0, 0));
            EXPECT_EQ(cam->transform()->position(), whole->transform()->position());
        } else {
            EXPECT_GE(glm::distance(cam->transform()->position(), Vec3(0.5f, 0, -1)), distance - 1e-4f)
                << "a part of the screen never takes the camera closer";
        }
    }
}

}  // namespace
