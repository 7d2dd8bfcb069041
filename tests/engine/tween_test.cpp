// Tween timing, easing, ordering, killing, delayed calls, sequences and path walks.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/runtime.hpp"
#include "support/runtime_fixture.hpp"

namespace {

using engine::Ease;
using engine::Vec3;
using testing_support::RuntimeTest;

// Tweens are started on a fresh object, time is advanced with Frames at 1/60 s each, and the
// property or a completion flag is checked. A duration of 0.1 s is therefore 6 frames, and many
// frame counts below stop just before or just at such an end. Starting a tween returns a handle
// that can be configured, killed or put into a sequence.
class TweenTest : public RuntimeTest {
protected:
    engine::Transform* MakeObject() { return EmptyScene().CreateObject("o")->transform(); }
};

TEST_F(TweenTest, EasingCurvesHitTheirEndsAndShapes) {
    // Walks the enum by number, so it covers the curves from 0 up to InOutBounce; a curve added
    // after that one would be left out.
    for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
        EXPECT_NEAR(engine::Evaluate(static_cast<Ease>(e), 0.0f), 0.0f, 1e-5) << e;
        EXPECT_NEAR(engine::Evaluate(static_cast<Ease>(e), 1.0f), 1.0f, 1e-5) << e;
    }
    // Out-quad is 1 - (1 - t)^2, so 0.5 gives 0.75, and in-quad is t^2, which gives 0.25.
    EXPECT_NEAR(engine::Evaluate(Ease::OutQuad, 0.5f), 0.75f, 1e-6);
    EXPECT_NEAR(engine::Evaluate(Ease::InQuad, 0.5f), 0.25f, 1e-6);
    EXPECT_GT(engine::Evaluate(Ease::OutBack, 0.7f), 1.0f) << "out-back overshoots";
    EXPECT_LT(engine::Evaluate(Ease::InBack, 0.2f), 0.0f) << "in-back pulls back first";
}

TEST_F(TweenTest, ScaleEndsAfterItsDurationWithTheDefaultOutQuad) {
    auto* t = MakeObject();
    t->SetLocalScale(1.1f);
    bool done = false;
    rt->tweens().Scale(t, 1.0f, 0.1f).OnComplete([&] { done = true; });
    Frames(3);  // 0.05 s of the tween
    // Half of the time is three quarters of the way with out-quad: 1.1 - 0.1 * 0.75 = 1.025.
    EXPECT_NEAR(t->localScale().x, 1.1f - 0.1f * engine::Evaluate(Ease::OutQuad, 0.5f), 1e-4);
    EXPECT_FALSE(done);
    Frames(3);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(t->localScale().x, 1.0f);
}

TEST_F(TweenTest, LaterTweenOnTheSamePropertyWins) {
    auto* t = MakeObject();
    rt->tweens().Scale(t, 0.7f, 0.25f);
    rt->tweens().Scale(t, 0.6f, 0.1f);
    // At 0.1 s the second tween ends, while the first is still running towards 0.7.
    Frames(6);
    EXPECT_FLOAT_EQ(t->localScale().x, 0.6f) << "the later tween is applied last in every frame";
    // Makes 15 frames in all, the 0.25 s of the first tween.
    Frames(9);
    EXPECT_FLOAT_EQ(t->localScale().x, 0.7f) << "once it is done the earlier one runs to its end";
}

TEST_F(TweenTest, KillStopsWithoutCompletingAndKillByTarget) {
    auto* t = MakeObject();
    bool completed = false;
    auto h = rt->tweens().MoveX(t, 1.0f, 0.1f).OnComplete([&] { completed = true; });
    rt->tweens().Scale(t, 2.0f, 0.1f);
    Frames(1);
    h.Kill();
    // The move was killed through its handle just before, so only the scale tween is left to
    // count.
    EXPECT_EQ(rt->tweens().Kill(t), 1);
    Frames(10);
    EXPECT_FALSE(completed);
    // Both values stay short of their targets, so killing does not jump to the end.
    EXPECT_LT(t->position().x, 1.0f);
    EXPECT_LT(t->localScale().x, 2.0f);
}

TEST_F(TweenTest, RelativeMoveAndStartDelay) {
    auto* t = MakeObject();
    t->SetPosition({1, 0, 0});
    // Relative makes -0.1 an offset from the start value, not a target position.
    rt->tweens().MoveX(t, -0.1f, 0.1f).SetRelative().SetDelay(0.1f);
    Frames(5);
    EXPECT_FLOAT_EQ(t->position().x, 1.0f) << "nothing moves during the delay";
    t->SetPosition({2, 0, 0});  // the start value is read when the delay ends
    // Twelve frames have now passed, 6 of delay and 6 of movement, so x ends at 2 - 0.1 = 1.9.
    Frames(7);
    EXPECT_NEAR(t->position().x, 1.9f, 1e-5);
}

TEST_F(TweenTest, DelayedCallsCountUnscaledOrScaledTime) {
    EmptyScene();
    rt->time().SetTimeScale(0.5f);
    int unscaled = 0, scaled = 0;
    rt->tweens().DelayedCall(1.25f, [&] { unscaled = static_cast<int>(rt->time().frameCount()); });
    // The last argument, false, selects scaled time: at half speed 1.25 s takes 2.5 s, or 150
    // frames.
    rt->tweens().DelayedCall(
        1.25f, [&] { scaled = static_cast<int>(rt->time().frameCount()); }, false);
    Frames(200);
    EXPECT_EQ(unscaled, 75) << "made before frame 1: 75 frames of 1/60 s make 1.25 s";
    EXPECT_EQ(scaled, 150);
}

TEST_F(TweenTest, SequenceRunsStepsInOrder) {
    auto* t = MakeObject();
    std::vector<std::string> order;
    auto seq = rt->tweens().Sequence(t, t->gameObject());
    seq.AppendInterval(0.5f);
    seq.Append(rt->tweens().Scale(t, 0.0f, 0.2f).OnComplete([&] { order.push_back("shrunk"); }));
    seq.AppendCallback([&] { order.push_back("hidden"); });
    // 29 frames are about 0.483 s, still inside the interval, so the scale has not begun.
    Frames(29);
    EXPECT_FLOAT_EQ(t->localScale().x, 1.0f);
    // 42 frames are 0.7 s, the interval plus the tween. The callback takes no time, so it runs in
    // the frame in which the tween ends.
    Frames(13);
    EXPECT_EQ(order, (std::vector<std::string>{"shrunk", "hidden"}));
    EXPECT_FLOAT_EQ(t->localScale().x, 0.0f);
}

TEST_F(TweenTest, CatmullRomPathPassesWaypointsAtConstantSpeed) {
    auto* t = MakeObject();
    // From the origin over (1, 2, 0) to (2, 0, 0) the path is symmetric, so half of its length
    // lies at mid.
    const Vec3 mid{1, 2, 0}, end{2, 0, 0};
    rt->tweens()
        .Path(t, {mid, end}, 1.0f, engine::PathType::CatmullRom, engine::PathMode::Full3D, 10)
        .SetEase(Ease::Linear);
    std::vector<Vec3> samples;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        samples.push_back(t->position());
    }
    EXPECT_NEAR(glm::length(samples.back() - end), 0, 1e-5);
    // Index 29 holds the position after 30 frames, or 0.5 s.
    EXPECT_NEAR(glm::length(samples[29] - mid), 0, 0.05) << "halfway along a symmetric arc is its top";
    // Constant speed: steps along the curve are nearly equal.
    float minStep = 1e9, maxStep = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        const float s = glm::length(samples[i] - samples[i - 1]);
        minStep = std::min(minStep, s);
        maxStep = std::max(maxStep, s);
    }
    // The longest step may be at most 15% above the shortest; moving evenly in the curve's
    // parameter instead of its length would vary more.
    EXPECT_LT(maxStep / minStep, 1.15f);
}

TEST_F(TweenTest, ZeroDurationLookAtAppliesOnTheNextUpdate) {
    auto* t = MakeObject();
    rt->tweens().LookAt(t, {1, 0, 0}, 0.0f);
    // Still facing +z: even with no duration, the call itself turns nothing.
    EXPECT_NEAR(t->forward().z, 1, 1e-5);
    Frames(1);
    EXPECT_NEAR(t->forward().x, 1, 1e-5);
}

TEST_F(TweenTest, TweensOfADestroyedObjectAreDropped) {
    auto* t = MakeObject();
    bool completed = false;
    rt->tweens().Scale(t, 2.0f, 0.1f).OnComplete([&] { completed = true; });
    rt->Destroy(t->gameObject());
    Frames(10);
    EXPECT_FALSE(completed);
    EXPECT_EQ(rt->tweens().ActiveCount(), 0);

    // A step of a sequence owned by nobody goes with its object too: the sequence stops.
    auto* other = rt->scenes().GetActiveScene()->CreateObject("other")->transform();
    auto* moved = rt->scenes().GetActiveScene()->CreateObject("moved")->transform();
    bool sequenceDone = false;
    auto seq = rt->tweens().Sequence();
    seq.Append(rt->tweens().MoveX(other, 1.0f, 0.1f));
    seq.Append(rt->tweens().MoveX(moved, 1.0f, 0.5f));
    seq.OnComplete([&] { sequenceDone = true; });
    // 10 frames are about 0.17 s: the first step ended at 0.1 s and the second would run until 0.6
    // s.
    Frames(10);  // into the second step; the steps have left the manager's list
    rt->Destroy(moved->gameObject());
    // 50 frames in all go well past 0.6 s, so a sequence that was still alive would have completed
    // by now.
    Frames(40);
    EXPECT_FALSE(sequenceDone);
    EXPECT_EQ(rt->tweens().ActiveCount(), 0);
}

// Completions run while tweens are killed may start tweens or kill them all; the list they change is
// not the one being walked.
TEST_F(TweenTest, CompletionsThatStartOrKillTweensWhileTweensAreKilled) {
    auto* t = MakeObject();
    for (int i = 0; i < 8; ++i) {
        rt->tweens().MoveX(t, 1.0f, 0.1f).OnComplete([&] {
            for (int k = 0; k < 16; ++k)
                rt->tweens().Scale(t, 2.0f, 0.1f);  // grows the list while it is walked
        });
    }
    // With true, killing also completes each tween, so the callbacks run inside this call; the
    // result counts only the 8 tweens present at its start.
    EXPECT_EQ(rt->tweens().Kill(t, true), 8);
    EXPECT_EQ(rt->tweens().CountOn(t), 8 * 16) << "the tweens the completions started are not killed";

    // Clears the 128 tweens left from the first half, so the second starts with an empty list.
    rt->tweens().KillAll();
    bool laterRan = false;
    // Ends after 3 frames, when the eight tweens below are only halfway, and clears the list from
    // inside the update that is running it.
    rt->tweens().MoveX(t, 0.0f, 0.05f).OnComplete([&] { rt->tweens().KillAll(); });
    for (int i = 0; i < 8; ++i)
        rt->tweens().MoveX(t, 0.0f, 0.1f).OnComplete([&] { laterRan = true; });
    Frames(20);
    EXPECT_FALSE(laterRan) << "killed by the first completion";
    EXPECT_EQ(rt->tweens().ActiveCount(), 0);
}

}  // namespace
