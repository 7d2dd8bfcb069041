// Ray casts: nearest hit, layer masks, distance limit, inactive and disabled colliders, scaled shapes.
#include <gtest/gtest.h>

#include "engine/game_object.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/sphere_collider.hpp"
#include "support/runtime_fixture.hpp"

using engine::BoxCollider;
using engine::Ray;
using engine::SphereCollider;
using engine::Vec3;

namespace {

// Puts box and sphere colliders into an empty scene and checks what the physics service's Raycast
// reports for a ray. SetUp points scene at the empty scene first, because Box and the tests create
// their objects there. Most checks send the ray down from y = 10, so expected distances are 10
// minus the height of the surface struck. Box and Cast wrap the setup and the query, leaving each
// test with positions and numbers.
class RaycastTest : public testing_support::RuntimeTest {
protected:
    void SetUp() override { scene = &EmptyScene(); }

    BoxCollider* Box(Vec3 at, int layer = 0) {
        auto* o = scene->CreateObject("box");
        o->transform()->SetPosition(at);
        o->SetLayer(layer);
        return o->AddComponent<BoxCollider>();
    }
    std::optional<engine::RaycastHit> Cast(Ray ray, float maxDistance = 1000,
                                           engine::LayerMask mask = engine::kAllLayers) {
        return rt->Service<engine::Physics>().Raycast(ray, maxDistance, mask);
    }

    engine::Scene* scene = nullptr;
    const Ray down{{0, 10, 0}, {0, -1, 0}};
};

// The lower box is created first, so returning the first collider found would give the wrong one.
// The upper box's top is at 3 + 0.5, hence the distance 10 - 3.5 = 6.5.
TEST_F(RaycastTest, NearestHitWinsWhateverTheCreationOrder) {
    auto* low = Box({0, 0, 0});
    auto* high = Box({0, 3, 0});
    auto hit = Cast(down);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, high);
    EXPECT_EQ(hit->gameObject, high->gameObject());
    EXPECT_NEAR(hit->distance, 6.5f, 1e-5);
    EXPECT_NEAR(hit->point.y, 3.5f, 1e-5);
    EXPECT_NEAR(hit->normal.y, 1.0f, 1e-5);
    (void)low;
}

TEST_F(RaycastTest, LayerMaskSkipsOtherLayers) {
    auto* front = Box({0, 3, 0}, 8);
    auto* back = Box({0, 0, 0}, 9);
    EXPECT_EQ(Cast(down, 1000, engine::LayerBit(9))->collider, back);
    EXPECT_EQ(Cast(down, 1000, engine::LayerBit(8) | engine::LayerBit(9))->collider, front);
    EXPECT_FALSE(Cast(down, 1000, engine::LayerBit(3)));
}

TEST_F(RaycastTest, MaxDistanceIsInclusiveAndNothingBeyondCounts) {
    Box({0, 0, 0});  // top face 9.5 below the origin
    EXPECT_TRUE(Cast(down, 9.5f));
    EXPECT_FALSE(Cast(down, 9.4f));
    // The near face is at z = -0.5, so it lies 1001 - 0.5 = 1000.5 from the origin.
    const Ray far{{0, 0, -1001}, {0, 0, 1}};
    EXPECT_FALSE(Cast(far, 1000)) << "a box 1000.5 away is out of reach";
}

TEST_F(RaycastTest, InactiveDisabledAndTemplateCollidersAreIgnored) {
    auto* a = Box({0, 3, 0});
    auto* b = Box({0, 0, 0});
    auto* c = Box({0, -3, 0});
    a->gameObject()->SetActive(false);
    b->SetEnabled(false);
    // The farthest box is the answer only if both nearer ones are skipped.
    EXPECT_EQ(Cast(down)->collider, c);
    engine::Template prefab;
    prefab.root()->AddComponent<BoxCollider>()->size = Vec3(100);
    EXPECT_EQ(Cast(down)->collider, c);
}

TEST_F(RaycastTest, BoxFollowsScaleRotationAndCentre) {
    auto* box = Box({5, 0, 0});
    box->transform()->SetLocalScale(Vec3(4, 1, 1));  // spans x 3..7
    const Ray atEdge{{3.5f, 10, 0}, {0, -1, 0}};
    EXPECT_TRUE(Cast(atEdge));
    const Ray outside{{7.5f, 10, 0}, {0, -1, 0}};
    EXPECT_FALSE(Cast(outside));

    box->center = Vec3(0, 2, 0);  // local offset, scaled by y = 1
    // The centre moves up to y = 2 and the top to 2.5.
    EXPECT_NEAR(Cast(atEdge)->distance, 10 - 2.5f, 1e-5);

    // A quarter turn about y makes the long side run along z.
    box->transform()->SetRotation(glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0)));
    // The box now spans x 4.5..5.5 and z -2..2, so x = 3.5 misses while z = 1.8 still hits.
    EXPECT_FALSE(Cast(atEdge));
    const Ray alongZ{{5, 10, 1.8f}, {0, -1, 0}};
    EXPECT_TRUE(Cast(alongZ));
}

TEST_F(RaycastTest, SphereScalesWithTheLargestAxisAndRayFromInsideMisses) {
    auto* o = scene->CreateObject("ball");
    auto* s = o->AddComponent<SphereCollider>();
    s->radius = 1;
    o->transform()->SetLocalScale(Vec3(1, 3, 1));
    auto hit = Cast(down);
    ASSERT_TRUE(hit);
    // The largest scale, 3, applies to the whole radius: 1 * 3 = 3, and 10 - 3 = 7.
    EXPECT_NEAR(hit->distance, 7, 1e-4);
    EXPECT_NEAR(hit->normal.y, 1, 1e-4);
    EXPECT_FALSE(Cast(Ray({0, 0, 0}, {1, 0, 0}))) << "starting inside";
    EXPECT_FALSE(Cast(Ray({0, 10, 0}, {0, 1, 0}))) << "pointing away";
}

TEST_F(RaycastTest, KeptAliveObjectsTakePart) {
    auto* o = scene->CreateObject("persistent");
    o->AddComponent<BoxCollider>();
    rt->DontDestroyOnLoad(o);
    EXPECT_TRUE(Cast(down));
}

}  // namespace
