// Tweens configured on an object: restart, play, kill, the completion event and template copies.
#include <gtest/gtest.h>

#include "engine/anim/tween_component.hpp"
#include "engine/object_store.hpp"
#include "engine/runtime.hpp"
#include "support/runtime_fixture.hpp"

namespace {

using engine::Ease;
using engine::TweenComponent;
using engine::TweenComponentKind;
using engine::Vec3;
using testing_support::RuntimeTest;

// MakeShrink gives a tween whose scale falls from 1 to 0 in a second, so each step of kDt takes
// off a quarter. That makes the expected values below simple sums.
class TweenComponentTest : public RuntimeTest {
protected:
    // The box's disappearance: scale to zero over a second, linear so the values are easy to read.
    TweenComponent* MakeShrink() {
        auto* obj = EmptyScene().CreateObject("box");
        auto* tc = obj->AddComponent<TweenComponent>();
        tc->kind = TweenComponentKind::Scale;
        tc->endValue = Vec3(0);
        tc->duration = 1.0f;
        tc->ease = Ease::Linear;
        // The counter belongs to the fixture, so completions add up over all plays of the tween
        // within one test.
        tc->onComplete += [this] { ++completions; };
        return tc;
    }
    // One axis is enough: the shrink moves all three from 1 to 0 alike.
    float ScaleOf(TweenComponent* tc) { return tc->transform()->localScale().x; }

    static constexpr float kDt = 0.25f;
    // The tween manager ends a frame's progress a hair early or late by design.
    static constexpr float kTol = 1e-5f;
    int completions = 0;
};

TEST_F(TweenComponentTest, RestartPlaysFromTheBeginningAndRaisesCompletionOnce) {
    TweenComponent* tc = MakeShrink();
    Frames(2, kDt);
    EXPECT_FLOAT_EQ(ScaleOf(tc), 1.0f) << "nothing plays until asked";

    tc->Restart();
    tc->Play();  // the box calls both; the second call changes nothing
    Frames(2, kDt);
    EXPECT_NEAR(ScaleOf(tc), 0.5f, kTol);
    EXPECT_TRUE(tc->IsPlaying());

    tc->Restart();
    EXPECT_FLOAT_EQ(ScaleOf(tc), 1.0f) << "back to where the first play started";
    // Five steps, or 1.25 seconds, have now passed since the first play began. Had it survived the
    // restart, it would have completed by now.
    Frames(3, kDt);
    EXPECT_EQ(completions, 0) << "the interrupted play was killed without completing";
    Frames(1, kDt);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(tc->IsComplete());
    EXPECT_FLOAT_EQ(ScaleOf(tc), 0.0f);
    Frames(4, kDt);
    // A completed play is still the tween's play, so Play has nothing to resume and starts no new
    // one. After a kill it does, as the next test shows.
    tc->Play();
    Frames(4, kDt);
    EXPECT_EQ(completions, 1) << "a completed play stays complete";
    EXPECT_EQ(tc->CompleteCount(), 1);
}

TEST_F(TweenComponentTest, KillStopsWithoutCompletingUnlessAskedAndPlayStartsAnew) {
    TweenComponent* tc = MakeShrink();
    tc->Play();
    Frames(1, kDt);
    tc->Kill();
    // Two seconds is twice the duration, ample time for a play that was still alive to finish.
    Frames(8, kDt);
    EXPECT_EQ(completions, 0);
    EXPECT_NEAR(ScaleOf(tc), 0.75f, kTol) << "left where it was killed";

    tc->Play();  // after a kill there is no play to resume: a new one starts from here
    Frames(2, kDt);
    // The new play runs from 0.75 to 0 over a full second, so half a second leaves 0.75 / 2 =
    // 0.375.
    EXPECT_NEAR(ScaleOf(tc), 0.375f, kTol);
    // Killing with completion jumps to the end value and raises the event at once, with no frame
    // in between.
    tc->Kill(/*complete=*/true);
    EXPECT_EQ(completions, 1);
    EXPECT_FLOAT_EQ(ScaleOf(tc), 0.0f);
}

TEST_F(TweenComponentTest, PauseDelayRelativeMoveAndFade) {
    auto* obj = EmptyScene().CreateObject("o");
    obj->transform()->SetPosition({1, 2, 3});
    auto* move = obj->AddComponent<TweenComponent>();
    move->kind = TweenComponentKind::Move;
    move->endValue = Vec3(0, -2, 0);
    // Relative makes the end value an offset from the start: y goes from 2 to 0, while x and z
    // stay at 1 and 3.
    move->relative = true;
    move->duration = 0.5f;
    move->delay = 0.5f;
    move->ease = Ease::Linear;
    auto* fade = obj->AddComponent<TweenComponent>();
    fade->kind = TweenComponentKind::Fade;
    fade->endAlpha = 0.0f;
    fade->duration = 1.0f;
    fade->ease = Ease::Linear;

    move->Play();
    fade->Play();
    // Both steps are used up by the delay of 0.5, so the move has not begun, while the fade is
    // already halfway.
    Frames(2, kDt);
    EXPECT_NEAR(obj->transform()->position().y, 2.0f, kTol) << "still in its delay";
    EXPECT_NEAR(fade->alpha(), 0.5f, kTol);
    fade->Pause();
    Frames(1, kDt);
    EXPECT_NEAR(obj->transform()->position().y, 1.0f, kTol);
    EXPECT_NEAR(fade->alpha(), 0.5f, kTol) << "paused";
    // Play after a pause resumes: alpha goes on from 0.5 to 0.25. A fresh play from 0.5 over a
    // full second would give 0.375.
    fade->Play();
    Frames(1, kDt);
    // Delay and duration end together at 1.0, and a finished move lands exactly on its end value,
    // so no tolerance is needed.
    EXPECT_EQ(obj->transform()->position(), Vec3(1, 0, 3));
    EXPECT_NEAR(fade->alpha(), 0.25f, kTol);
}

TEST_F(TweenComponentTest, AutoPlayAndTemplateCopiesAnimateTheirOwnTarget) {
    engine::Template prefab;
    auto* root = prefab.root();
    auto* lid = prefab.CreateObject("lid", root->transform());
    auto* tc = root->AddComponent<TweenComponent>();
    tc->kind = TweenComponentKind::LocalMove;
    tc->endValue = Vec3(0, 1, 0);
    tc->duration = 0.5f;
    tc->autoPlay = true;
    // The target points at another object inside the template. Instantiate has to redirect it to
    // the copied lid, or the copy would animate the template.
    tc->target = lid->transform();

    auto& scene = EmptyScene();
    auto* copy = engine::Instantiate(root, scene);
    auto* copyTween = copy->GetComponent<TweenComponent>();
    ASSERT_NE(copyTween, nullptr);
    ASSERT_NE(copyTween->target, lid->transform());
    EXPECT_EQ(copyTween->target->gameObject()->name(), "lid");
    Frames(3, kDt);
    EXPECT_EQ(copyTween->target->localPosition(), Vec3(0, 1, 0));
    EXPECT_EQ(lid->transform()->localPosition(), Vec3(0, 0, 0)) << "the template never runs";
    EXPECT_EQ(copyTween->CompleteCount(), 1);
}

TEST_F(TweenComponentTest, DestroyingTheOwnerEndsItsPlay) {
    auto& scene = EmptyScene();
    auto* other = scene.CreateObject("other");
    auto* owner = scene.CreateObject("owner");
    auto* tc = owner->AddComponent<TweenComponent>();
    // The target is a different object that outlives the owner, so the play could go on if it were
    // tied to the target alone.
    tc->target = other->transform();
    tc->endValue = Vec3(3);
    tc->duration = 1.0f;
    bool raised = false;
    tc->onComplete += [&] { raised = true; };
    tc->Play();
    Frames(1, kDt);
    rt->Destroy(owner);
    // With the step before the destruction this makes 1.25 seconds, past the duration, so a
    // surviving play would have reached 3 and raised the event.
    Frames(4, kDt);
    EXPECT_FALSE(raised);
    EXPECT_LT(other->transform()->localScale().x, 3.0f);
}

}  // namespace
