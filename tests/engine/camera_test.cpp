// Camera projection, screen rays, the main-camera lookup and ground framing.
#include "engine/camera.hpp"

#include <gtest/gtest.h>

#include <array>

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

}  // namespace
