// The board stays framed for the screen: whole and as large as the orientation allows, inside the safe
// area and centred in it, again after the screen changes size or its safe area changes; with no
// cut-outs the camera is the centred one; the HUD label moves aside in landscape.
#include "game/presentation/board_framing.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/camera.hpp"
#include "engine/camera_framing.hpp"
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

    static constexpr float kHalfX = (8 + game::BoardFraming::kRim) / 2,
                           kHalfZ = (11 + game::BoardFraming::kRim) / 2;

    /// Screen pixels of a world point as drawn: through the camera's projection and view matrices.
    Vec2 Drawn(Vec3 world) const {
        const engine::Vec4 clip =
            cam->projectionMatrix() * cam->worldToCameraMatrix() * engine::Vec4(world, 1);
        EXPECT_GT(clip.w, cam->nearClipPlane);
        const auto& screen = rt->Service<engine::Screen>();
        return {(clip.x / clip.w + 1) * 0.5f * float(screen.width()),
                (clip.y / clip.w + 1) * 0.5f * float(screen.height())};
    }

    /// Screen extent (pixels) of the corners of a ground rectangle from (-hx, -zNear) to (hx, zFar).
    void Extent(Vec2& min, Vec2& max, float hx = kHalfX, float zNear = kHalfZ, float zFar = kHalfZ) {
        min = Vec2(1e9f);
        max = Vec2(-1e9f);
        for (const Vec3 c :
             {Vec3(-hx, 0, -zNear), Vec3(hx, 0, -zNear), Vec3(-hx, 0, zFar), Vec3(hx, 0, zFar)}) {
            const Vec2 s = Drawn(c);
            min = glm::min(min, s);
            max = glm::max(max, s);
        }
    }

    /// The camera exactly: placement, lens and projection.
    static void ExpectSameCamera(const engine::Camera& a, const engine::Camera& b) {
        EXPECT_EQ(a.transform()->position(), b.transform()->position());
        EXPECT_EQ(a.transform()->rotation(), b.transform()->rotation());
        EXPECT_EQ(a.lensShift, b.lensShift);
        EXPECT_EQ(a.projectionMatrix(), b.projectionMatrix());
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

// Phones with a notch, a home indicator or rounded corners: the board with its rim, and in portrait the
// HUD's room above it, lies inside the safe area, centred in it, and fills it on the limiting side.
TEST_F(BoardFramingTest, TheBoardFitsInsideTheSafeAreaCentredInIt) {
    struct Case {
        const char* what;
        int w, h;
        engine::Rect safe;
    } cases[] = {
        {"landscape, home indicator", 844, 390, {0, 21, 844, 369}},
        {"landscape, notch and home indicator", 844, 390, {47, 21, 750, 369}},
        {"portrait, notch and home indicator", 390, 844, {0, 34, 390, 763}},
        {"portrait, a deep notch on a wide screen", 768, 1024, {0, 0, 768, 904}},
        {"portrait, cut out on the left", 540, 960, {60, 0, 480, 960}},
        {"landscape, cut out on the right and below", 1280, 720, {0, 80, 1100, 640}},
        {"far off the middle", 540, 960, {200, 300, 340, 660}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rt->Service<engine::Screen>().SetSize(c.w, c.h, c.safe);
        Frames(1);
        const bool landscape = c.w > c.h;
        Vec2 min, max;
        Extent(min, max);  // the board's rim
        EXPECT_GE(min.x, c.safe.xMin());
        EXPECT_GE(min.y, c.safe.yMin());
        EXPECT_LE(max.x, c.safe.xMax());
        EXPECT_LE(max.y, c.safe.yMax());
        // What is framed (in portrait with the HUD's room beyond the far rim) comes as close to the safe
        // area's edges as the margin allows, on the side that limits it.
        const float hud = landscape ? 0.0f : game::BoardFraming::kPortraitHudRoom;
        Extent(min, max, kHalfX, kHalfZ + hud * 0.25f, kHalfZ + hud * 0.75f);
        const float gaps[] = {
            (min.x - c.safe.xMin()) / (c.safe.width / 2), (c.safe.xMax() - max.x) / (c.safe.width / 2),
            (min.y - c.safe.yMin()) / (c.safe.height / 2), (c.safe.yMax() - max.y) / (c.safe.height / 2)};
        EXPECT_GE(*std::min_element(std::begin(gaps), std::end(gaps)), 0) << "the HUD's room is inside too";
        EXPECT_NEAR(*std::min_element(std::begin(gaps), std::end(gaps)), landscape ? 0.04f : 0.05f, 2e-3f);
        // The middle of what is framed sits on the middle of the safe area.
        const Vec2 middle =
            Drawn(landscape ? Vec3(0, 0, 0) : Vec3(0, 0, game::BoardFraming::kPortraitHudRoom * 0.25f));
        EXPECT_NEAR(middle.x, c.safe.center().x, 0.05f);
        EXPECT_NEAR(middle.y, c.safe.center().y, 0.05f);
    }
}

// A phone can report its cut-outs after the screen has its size (or change them while the size stays):
// the board follows the safe area alone, and back.
TEST_F(BoardFramingTest, TheBoardFollowsTheSafeAreaWhenOnlyItChanges) {
    auto& screen = rt->Service<engine::Screen>();
    screen.SetSize(844, 390);
    Frames(1);
    engine::GameObject* before = rt->scenes().GetActiveScene()->CreateObject("Before");
    auto* unsafe = before->AddComponent<engine::Camera>();
    unsafe->fieldOfView = cam->fieldOfView;
    unsafe->lensShift = cam->lensShift;
    unsafe->transform()->SetPosition(cam->transform()->position());
    unsafe->transform()->SetRotation(cam->transform()->rotation());

    const engine::Rect safe{47, 21, 750, 369};
    screen.SetSafeArea(safe);
    Frames(1);
    Vec2 min, max;
    Extent(min, max);
    EXPECT_GE(min.x, safe.xMin());
    EXPECT_GE(min.y, safe.yMin()) << "the rim clears the home indicator";
    EXPECT_LE(max.x, safe.xMax());
    EXPECT_LE(max.y, safe.yMax());

    screen.SetSafeArea({0, 0, 844, 390});
    Frames(1);
    ExpectSameCamera(*cam, *unsafe);

    // A safe area with nothing of it on the screen says nothing: the board takes the whole screen
    // rather than a camera moved back without end.
    for (const engine::Rect nothing : {engine::Rect{100, 0, 0, 390}, engine::Rect{900, 0, 100, 390}}) {
        screen.SetSafeArea(nothing);
        Frames(1);
        ExpectSameCamera(*cam, *unsafe);
    }
}

// No cut-outs, whether the safe area is unset or the whole screen: the camera is the centred framing of
// the whole screen, exactly, and the fog as it has always been.
TEST_F(BoardFramingTest, NoCutOutsGiveExactlyTheCentredCamera) {
    engine::GameObject* o = rt->scenes().GetActiveScene()->CreateObject("Reference");
    auto* reference = o->AddComponent<engine::Camera>();
    reference->fieldOfView = cam->fieldOfView;
    const float hud = game::BoardFraming::kPortraitHudRoom;
    const Vec2 rim(8 + game::BoardFraming::kRim, 11 + game::BoardFraming::kRim);
    for (Vec2 size : {Vec2(540, 960), Vec2(1280, 720), Vec2(1080, 1920), Vec2(360, 800), Vec2(844, 390)}) {
        for (bool given : {false, true}) {
            SCOPED_TRACE(std::to_string(int(size.x)) + "x" + std::to_string(int(size.y)) +
                         (given ? ", the whole screen given" : ", no safe area"));
            auto& screen = rt->Service<engine::Screen>();
            screen.SetSize(int(size.x), int(size.y));
            if (given)
                screen.SetSafeArea({0, 0, size.x, size.y});
            Frames(1);
            float fog = 0;
            if (size.x > size.y) {
                engine::GroundFraming framing;
                framing.margin = 0.04f;
                engine::FrameGroundRectangle(*reference, Vec3(0, 0, 0), rim, framing);
            } else {
                engine::GroundFraming usual;
                usual.aspect = game::BoardFraming::kUsualPortraitAspect;
                const Vec3 centre(0, 0, hud * 0.25f);
                const Vec2 framed(rim.x, rim.y + hud);
                const float usualDistance = engine::FrameGroundRectangle(*reference, centre, framed, usual);
                fog =
                    std::max(0.0f, engine::FrameGroundRectangle(*reference, centre, framed) - usualDistance);
            }
            ExpectSameCamera(*cam, *reference);
            EXPECT_EQ(cam->lensShift, Vec2(0, 0));
            EXPECT_EQ(cam->projectionMatrix(),
                      glm::perspectiveLH_NO(glm::radians(cam->fieldOfView), size.x / size.y,
                                            cam->nearClipPlane, cam->farClipPlane));
            EXPECT_EQ(framing->fogPushBack(), fog);
        }
    }
}

// Cut-outs that move the camera back move the fog back as far, so the board is no paler for them: in
// portrait against the usual screen, in landscape against the same screen without them.
TEST_F(BoardFramingTest, CutOutsThatMoveTheCameraBackMoveTheFogAsFar) {
    auto& screen = rt->Service<engine::Screen>();
    const Vec3 portraitCentre(0, 0, game::BoardFraming::kPortraitHudRoom * 0.25f);
    auto distance = [&](Vec3 centre) { return glm::distance(cam->transform()->position(), centre); };

    screen.SetSize(540, 960);
    Frames(1);
    const float usual = distance(portraitCentre);
    screen.SetSafeArea({40, 0, 460, 960});  // the width limits a portrait board
    Frames(1);
    EXPECT_GT(distance(portraitCentre), usual);
    EXPECT_NEAR(framing->fogPushBack(), distance(portraitCentre) - usual, 1e-3f);

    screen.SetSize(1280, 720);
    Frames(1);
    const float whole = distance(Vec3(0));
    EXPECT_EQ(framing->fogPushBack(), 0);
    screen.SetSafeArea({60, 60, 1160, 660});
    Frames(1);
    EXPECT_GT(distance(Vec3(0)), whole);
    EXPECT_NEAR(framing->fogPushBack(), distance(Vec3(0)) - whole, 1e-3f);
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
