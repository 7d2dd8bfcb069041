// World placement through parent chains stays right while the chain's matrices are kept between reads:
// after every kind of change to any link, a chain read after each step agrees with one that is read
// only at the end.
#include "engine/transform.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/game_object.hpp"
#include "engine/scene.hpp"
#include "support/runtime_fixture.hpp"

namespace {

// Two copies of the same small hierarchy are put through the same changes and must end at the same
// world positions. MakeChain builds root, middle and leaf as a line of parents, plus a separate
// root to move things under. The main test reads one chain before each change, so that matrices
// are kept, and replays all changes so far on a new chain for comparison. A kept matrix that
// misses a change shows up as a difference between the two.
struct Chain {
    engine::Transform* root;
    engine::Transform* middle;
    engine::Transform* leaf;
    engine::Transform* other;  ///< a second root to move things under
};

// Every call must give the same starting values, because replayed chains are compared with one
// built earlier.
Chain MakeChain(engine::Scene& scene) {
    Chain c{};
    c.root = scene.CreateObject("root")->transform();
    c.middle = scene.CreateObject("middle", c.root)->transform();
    c.leaf = scene.CreateObject("leaf", c.middle)->transform();
    c.other = scene.CreateObject("other")->transform();
    c.root->SetLocalPosition({1, 2, 3});
    c.middle->SetLocalPosition({0, 0, 2});
    c.middle->SetLocalRotation(engine::Quat(engine::Vec3(0.0f, 0.7f, 0.0f)));
    c.leaf->SetLocalPosition({1, 0, 0});
    c.other->SetLocalPosition({-4, 0, 1});
    // The scale of 2 makes keeping the world placement and keeping the local one give different
    // results under this root.
    c.other->SetLocalScale(2.0f);
    return c;
}

// Compares each axis within 1e-4, which leaves room for float rounding along the chain; what names
// the step that failed.
void ExpectNear(engine::Vec3 a, engine::Vec3 b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

class TransformTest : public testing_support::RuntimeTest {};

TEST_F(TransformTest, KeptMatricesFollowEveryChange) {
    using Step = std::function<void(Chain&)>;
    // The steps build on each other, so their order matters. Once the middle has become a root,
    // moving the other root must leave the chain where it is.
    const std::vector<std::pair<std::string, Step>> steps = {
        {"root moves",
         [](Chain& c) {
             c.root->SetLocalPosition({5, 0, -1});
         }},
        {"root turns",
         [](Chain& c) { c.root->SetLocalRotation(engine::Quat(engine::Vec3(0.3f, 0.0f, 0.2f))); }},
        {"root grows",
         [](Chain& c) {
             c.root->SetLocalScale({1, 3, 0.5f});
         }},
        {"middle placed in the world",
         [](Chain& c) {
             c.middle->SetPosition({2, 2, 2});
         }},
        {"middle turned in the world",
         [](Chain& c) { c.middle->SetRotation(engine::Quat(engine::Vec3(0.0f, -1.1f, 0.0f))); }},
        {"middle looks at a point",
         [](Chain& c) {
             c.middle->LookAt({9, 1, 4});
         }},
        {"middle moves under another root, world kept", [](Chain& c) { c.middle->SetParent(c.other, true); }},
        {"middle moves under another root, local kept",
         [](Chain& c) { c.middle->SetParent(c.other, false); }},
        {"middle becomes a root", [](Chain& c) { c.middle->SetParent(nullptr, false); }},
        {"the other root moves",
         [](Chain& c) {
             c.other->SetLocalPosition({0, 7, 0});
         }},
        {"leaf moves",
         [](Chain& c) {
             c.leaf->SetLocalPosition({0, 1, 1});
         }},
    };
    auto& scene = EmptyScene();
    Chain watched = MakeChain(scene);
    std::vector<Step> done;
    // Each round applies one step to the watched chain and then compares, so a failure points at
    // the step that caused it.
    for (const auto& [what, step] : steps) {
        // The watched chain has read every link before the change, so each holds a kept matrix.
        (void)watched.leaf->position();
        (void)watched.middle->position();
        step(watched);
        // Added before the replay, so the fresh chain includes the current step: round 3 replays
        // steps 1 to 3.
        done.push_back(step);
        Chain fresh = MakeChain(scene);
        for (const Step& s : done)
            s(fresh);
        ExpectNear(watched.leaf->position(), fresh.leaf->position(), what);
        ExpectNear(watched.middle->position(), fresh.middle->position(), what);
        // A point away from the leaf's origin also brings in its rotation and scale, which its
        // position alone does not show.
        ExpectNear(watched.leaf->TransformPoint({1, 1, 1}), fresh.leaf->TransformPoint({1, 1, 1}), what);
    }
}

TEST_F(TransformTest, AReparentedChildFollowsItsNewParent) {
    auto& scene = EmptyScene();
    Chain c = MakeChain(scene);
    const engine::Vec3 before = c.leaf->position();
    c.leaf->SetParent(c.other, true);
    ExpectNear(c.leaf->position(), before, "world position kept on reparenting");
    // The new parent moves from (-4, 0, 1) to the origin, so the leaf's world position has to
    // change with it.
    c.other->SetLocalPosition({0, 0, 0});
    // The expected place is worked out from the parent and the leaf's local position, without
    // using the leaf's own world matrix.
    ExpectNear(c.leaf->position(), c.other->TransformPoint(c.leaf->localPosition()),
               "follows the new parent");
}

}  // namespace
