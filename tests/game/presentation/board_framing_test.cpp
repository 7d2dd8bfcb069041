// The board stays framed for the screen: whole and as large as the orientation allows, again after the
// screen changes size; the HUD label moves aside in landscape.
#include "game/presentation/board_framing.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/camera.hpp"
#include "engine/game_object.hpp"
#include "engine/screen.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/ui/hud_layout.hpp"
#include "support/runtime_fixture.hpp"

namespace {

using engine::Vec2;
using engine::Vec3;

class BoardFramingTest : public testing_support::RuntimeTest {
protected:
    BoardFramingTest() {
        auto& scene = EmptyScene();
        engine::GameObject* o = scene.CreateObject("Main Camera");
        cam = o->AddComponent<engine::Camera>();
        cam->fieldOfView = 40;
        framing = o->AddComponent<game::BoardFraming>();
        framing->cam = cam;
        framing->boardSize = {8, 11};
    }

    /// Screen extent (pixels) of the board's rim corners.
    void Extent(Vec2& min, Vec2& max) {
        const float hx = (8 + game::BoardFraming::kRim) / 2, hz = (11 + game::BoardFraming::kRim) / 2;
        min = Vec2(1e9f);
        max = Vec2(-1e9f);
        for (const Vec3 c : {Vec3(-hx, 0, -hz), Vec3(hx, 0, -hz), Vec3(-hx, 0, hz), Vec3(hx, 0, hz)}) {
            const Vec3 s = cam->WorldToScreenPoint(c);
            min = glm::min(min, Vec2(s));
            max = glm::max(max, Vec2(s));
        }
    }

    engine::Camera* cam = nullptr;
    game::BoardFraming* framing = nullptr;
};

TEST_F(BoardFramingTest, TheBoardIsWholeAndFillsTheLimitingSideInEitherOrientation) {
    struct Case {
        int w, h;
        bool landscape;
    } cases[] = {
        {1080, 1920, false}, {540, 960, false}, {1280, 720, true}, {2560, 1080, true}, {320, 480, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        rt->Service<engine::Screen>().SetSize(c.w, c.h);
        Frames(1);  // the framing follows the new size by itself
        EXPECT_EQ(framing->landscape(), c.landscape);
        Vec2 min, max;
        Extent(min, max);
        EXPECT_GE(min.x, 0);
        EXPECT_GE(min.y, 0);
        EXPECT_LE(max.x, float(c.w));
        EXPECT_LE(max.y, float(c.h));
        const float used = c.landscape ? (max.y - min.y) / float(c.h) : (max.x - min.x) / float(c.w);
        EXPECT_GT(used, c.landscape ? 0.8f : 0.88f) << "the limiting side is used nearly to the edge";
    }
}

// A screen narrower than 9:16 moves the camera back to fit the board's width in; the fog goes back as
// far, so the board is no paler there than on the screen its lighting was made on.
TEST_F(BoardFramingTest, TheFogGoesBackAsFarAsANarrowScreenMovesTheCamera) {
    auto cameraDistance = [&](int w, int h) {
        rt->Service<engine::Screen>().SetSize(w, h);
        Frames(1);
        return glm::distance(cam->transform()->position(),
                             Vec3(0, 0, game::BoardFraming::kPortraitHudRoom * 0.25f));
    };
    const float usual = cameraDistance(540, 960);
    EXPECT_EQ(framing->fogPushBack(), 0);
    cameraDistance(1080, 1920);
    EXPECT_EQ(framing->fogPushBack(), 0) << "the same shape, larger";
    const float phone = cameraDistance(360, 800);
    EXPECT_GT(phone, usual);
    EXPECT_NEAR(framing->fogPushBack(), phone - usual, 1e-3f);
    const float tall = cameraDistance(400, 2000);
    EXPECT_NEAR(framing->fogPushBack(), tall - usual, 1e-3f);
    cameraDistance(768, 1024);
    EXPECT_EQ(framing->fogPushBack(), 0) << "a wider screen brings the camera closer and keeps the fog";
    cameraDistance(1280, 720);
    EXPECT_EQ(framing->fogPushBack(), 0) << "landscape frames the height";
}

TEST_F(BoardFramingTest, TheHudLabelMovesAsideInLandscape) {
    engine::GameObject* tag = rt->scenes().GetActiveScene()->CreateObject("LevelPlate");
    auto* rect = tag->AddComponent<engine::RectTransform>();
    auto* hud = tag->AddComponent<game::HudLayout>();
    hud->levelTag = rect;
    hud->landscapePosition = {150, 0};
    rt->Service<engine::Screen>().SetSize(1080, 1920);
    Frames(1);
    EXPECT_FALSE(hud->landscape());
    EXPECT_EQ(rect->anchorMin(), Vec2(0.5f, 0.5f));
    rt->Service<engine::Screen>().SetSize(1920, 1080);
    Frames(1);
    EXPECT_TRUE(hud->landscape());
    EXPECT_EQ(rect->anchorMin(), Vec2(0, 0.5f));
    EXPECT_EQ(rect->anchorMax(), Vec2(0, 0.5f));
    EXPECT_EQ(rect->anchoredPosition(), Vec2(150, 0));
}

}  // namespace
