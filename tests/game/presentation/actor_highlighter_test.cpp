// Selection pop, wrong-pick shake and hint blink of an actor.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/anim/animator.hpp"
#include "engine/runtime.hpp"
#include "game/presentation/actor_highlighter.hpp"
#include "support/runtime_fixture.hpp"

namespace {

using engine::Ease;
using engine::Vec3;
using game::ActorHighlighter;
using testing_support::RuntimeTest;

// The fixture builds a cat with an ActorHighlighter, a selection frame and a separate blink
// animator, and the tests watch them through scale, position, tween counts and trigger counts.
// Highlight, AnimateWrong and Blink are called directly, then frames are stepped to chosen moments
// of the motion. The default frame is a sixtieth of a second, so a 0.1 s tween takes six. Pop and
// shake tweens both run on the actor's transform, so CountOn sees them together.
class ActorHighlighterTest : public RuntimeTest {
protected:
    ActorHighlighterTest() {
        auto& scene = EmptyScene();
        actor = scene.CreateObject("cat");
        // The position has to be set before the highlighter is added, because the highlighter
        // takes the actor's place at creation as its rest.
        actor->transform()->SetPosition(kRest);
        frame = scene.CreateObject("frame", actor->transform());
        frame->SetActive(false);
        blink = scene.CreateObject("blink")->AddComponent<engine::Animator>();
        hl = actor->AddComponent<ActorHighlighter>();
        hl->selectionFrame = frame;
        hl->blinkAnimator = blink;
    }

    engine::Transform* tr() { return actor->transform(); }
    float Scale() { return tr()->localScale().x; }
    float X() { return tr()->position().x; }
    int Blinks() { return blink->CountTrigger("Blink"); }

    /// Steps until no tween is left on the actor, recording x after each frame.
    std::vector<float> RunShakeOut() {
        // Stays empty when no tween is running, so a caller that reads the last entry must start a
        // shake first.
        std::vector<float> xs;
        // The limit of 200 frames ends the loop even if a tween never finishes.
        for (int i = 0; i < 200 && rt->tweens().CountOn(tr()) > 0; ++i) {
            Frames(1);
            xs.push_back(X());
        }
        return xs;
    }

    static constexpr Vec3 kRest{2, 0.5f, 3};
    engine::GameObject* actor = nullptr;
    engine::GameObject* frame = nullptr;
    engine::Animator* blink = nullptr;
    ActorHighlighter* hl = nullptr;
};

// --- selection pop -------------------------------------------------------------------------------------

TEST_F(ActorHighlighterTest, UnhighlightingANeverHighlightedActorLeavesItsScale) {
    // A scale other than 1 shows up a pop or a reset to full size, either of which would change
    // it.
    tr()->SetLocalScale(0.8f);
    frame->SetActive(true);
    hl->Highlight(false);
    EXPECT_FALSE(frame->activeSelf());
    Frames(10);
    EXPECT_FLOAT_EQ(Scale(), 0.8f);
    EXPECT_EQ(rt->tweens().CountOn(tr()), 0);
}

TEST_F(ActorHighlighterTest, HighlightShowsTheFrameAndPopsFromOnePointOneWithInOutSine) {
    hl->Highlight(true);
    EXPECT_TRUE(frame->activeSelf());
    EXPECT_FLOAT_EQ(Scale(), 1.1f);
    Frames(3);  // half of the 0.1 s pop
    // Halfway through, InOutSine gives 0.5, so the scale is about 1.05.
    EXPECT_NEAR(Scale(), 1.1f - 0.1f * engine::Evaluate(Ease::InOutSine, 0.5f), 1e-4);
    Frames(3);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    EXPECT_EQ(tr()->localScale(), Vec3(1.0f));
    EXPECT_TRUE(frame->activeSelf()) << "the frame stays until unhighlighted";
}

TEST_F(ActorHighlighterTest, HighlightDuringAPopSnapsBackAndEndsAFullPopLater) {
    hl->Highlight(true);
    Frames(3);
    hl->Highlight(true);
    EXPECT_FLOAT_EQ(Scale(), 1.1f);
    EXPECT_EQ(rt->tweens().CountOn(tr()), 2) << "the running pop is not stopped";
    // The first pop ends on frame 6 and the second, begun on frame 3, on frame 9. This reaches
    // frame 8, where the second is five sixths through and still about 1.007.
    Frames(5);
    EXPECT_GT(Scale(), 1.0001f) << "the first pop's end does not cut the second short";
    Frames(1);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    EXPECT_EQ(rt->tweens().CountOn(tr()), 0);
}

// --- wrong-pick shake ----------------------------------------------------------------------------------

TEST_F(ActorHighlighterTest, ShakeSwingsLeftThenRightThenHomeAndHidesTheFrame) {
    hl->Highlight(true);
    // Lets the pop run out, so the tweens counted below belong to the shake alone.
    Frames(6);
    tr()->SetPosition({7, 0.5f, 3});  // wherever the actor is, the shake starts at rest
    hl->AnimateWrong();
    EXPECT_EQ(tr()->position(), kRest);
    EXPECT_FALSE(frame->activeSelf());
    Frames(6);
    // From a rest x of 2 the legs end at 1.9, 2.1 and 2.0, six frames each.
    EXPECT_NEAR(X(), kRest.x - 0.1f, 1e-5);
    Frames(6);
    EXPECT_NEAR(X(), kRest.x + 0.1f, 1e-5);
    Frames(6);
    EXPECT_FLOAT_EQ(X(), kRest.x);
    EXPECT_EQ(rt->tweens().CountOn(tr()), 0) << "three legs of 0.1 s";
    EXPECT_FLOAT_EQ(tr()->position().y, kRest.y);
    EXPECT_FLOAT_EQ(tr()->position().z, kRest.z);
}

TEST_F(ActorHighlighterTest, TwoShakesInOneFrameGiveOne) {
    hl->AnimateWrong();
    // The handle is taken before the second call, because afterwards ShakeTween would no longer
    // give the first leg.
    engine::TweenHandle first = hl->ShakeTween();
    hl->AnimateWrong();
    EXPECT_FALSE(first.IsActive()) << "the first leg 1 is stopped";
    EXPECT_EQ(rt->tweens().CountOn(tr()), 1);
    const std::vector<float> xs = RunShakeOut();
    // Three legs of six frames make 18, so the second call restarted the shake and did not queue
    // another behind it.
    EXPECT_EQ(xs.size(), 18u);
    EXPECT_NEAR(*std::min_element(xs.begin(), xs.end()), kRest.x - 0.1f, 1e-5);
    EXPECT_NEAR(*std::max_element(xs.begin(), xs.end()), kRest.x + 0.1f, 1e-5);
    EXPECT_FLOAT_EQ(xs.back(), kRest.x);
}

TEST_F(ActorHighlighterTest, ShakeDuringALaterLegSnapsToRestAndLetsThatLegRunOut) {
    struct Case {
        const char* leg;
        int framesIn;
    };
    // Leg 2 covers frames 7 to 12 and leg 3 frames 13 to 18, so 8 and 15 both fall inside a leg
    // and not on a boundary.
    for (const Case c : {Case{"leg 2", 8}, Case{"leg 3", 15}}) {
        SCOPED_TRACE(c.leg);
        hl->AnimateWrong();
        engine::TweenHandle firstLeg1 = hl->ShakeTween();
        Frames(c.framesIn);
        // With leg 1 complete, the tween that survives the next call must be a later leg.
        ASSERT_TRUE(firstLeg1.IsComplete());
        hl->AnimateWrong();
        EXPECT_EQ(tr()->position(), kRest);
        EXPECT_EQ(rt->tweens().CountOn(tr()), 2) << "the earlier leg is still running beside the new leg 1";
        const std::vector<float> xs = RunShakeOut();
        // Two shakes overlap here, so only the end is checked and not the path. Ending at rest
        // also gives the next case a clean start.
        EXPECT_FLOAT_EQ(xs.back(), kRest.x);
        EXPECT_FLOAT_EQ(tr()->position().y, kRest.y);
    }
}

TEST_F(ActorHighlighterTest, ShakeReturnsToTheRestPositionGivenByUpdatePosition) {
    const Vec3 moved{-1, 0.5f, 4};
    hl->UpdatePosition(moved);  // a shuffle: the rest moves before the actor does
    hl->AnimateWrong();
    // UpdatePosition changed only the stored rest; it is the shake that puts the actor there.
    EXPECT_EQ(tr()->position(), moved);
    Frames(6);
    EXPECT_NEAR(X(), moved.x - 0.1f, 1e-5);
    RunShakeOut();
    EXPECT_EQ(tr()->position(), moved);

    // Leg 3 heads for the rest x as it is when leg 3 begins.
    hl->AnimateWrong();
    // Three frames in, leg 1 is still running, so leg 3 has yet to read its target.
    Frames(3);
    hl->UpdatePosition({5, 0.5f, 4});
    RunShakeOut();
    EXPECT_FLOAT_EQ(X(), 5.0f);
}

TEST_F(ActorHighlighterTest, RestPositionIsWhereTheActorStoodWhenCreated) {
    EXPECT_EQ(hl->RestPosition(), kRest);
    tr()->SetPosition({9, 9, 9});
    hl->AnimateWrong();
    EXPECT_EQ(tr()->position(), kRest);
}

// --- hint blink ----------------------------------------------------------------------------------------

TEST_F(ActorHighlighterTest, BlinkSendsAtOnceThenWhenTheCountdownDropsBelowZero) {
    // Quarter-second frames make the 2 s countdown exact: it reaches 0 after 8 frames, which is not
    // below zero, so the repeat comes on frame 9, and the overshoot is not carried into the next wait.
    hl->Blink(false, 2.0f);
    EXPECT_TRUE(hl->IsBlinking());
    EXPECT_EQ(Blinks(), 1);
    std::vector<int> sentOn;
    for (int f = 1; f <= 27; ++f) {
        const int before = Blinks();
        // Steps the runtime directly, with one quarter-second frame per pass, so f is the exact
        // frame number.
        rt->Step(0.25f);
        if (Blinks() > before)
            sentOn.push_back(f);
        if (f == 9) {
            EXPECT_FLOAT_EQ(hl->BlinkTimer(), 2.0f);
        }
    }
    EXPECT_EQ(sentOn, (std::vector<int>{9, 18, 27}));
    EXPECT_EQ(blink->CountTrigger("Stop"), 0);
}

TEST_F(ActorHighlighterTest, BlinkWithZeroIntervalSendsOnEveryFrameThatTakesTime) {
    hl->Blink(false, 0.0f);
    EXPECT_EQ(Blinks(), 1);
    // One blink came with the call and one with each of these five frames, which makes six.
    Frames(5);
    EXPECT_EQ(Blinks(), 6);
    rt->Step(0.0f);
    EXPECT_EQ(Blinks(), 6) << "a frame without time does not count down";
    // With the time scale at zero the frames still run but game time stands still.
    rt->time().SetTimeScale(0);
    Frames(3);
    EXPECT_EQ(Blinks(), 6) << "the countdown runs on game time";
}

TEST_F(ActorHighlighterTest, StoppingSendsOneStopAndNothingAfter) {
    hl->Blink(false, 0.5f);
    // Ten frames are about 0.17 s, short of the 0.5 s interval, so a countdown is pending when the
    // stop arrives.
    Frames(10);
    const int blinks = Blinks();
    hl->Blink(true, 0.0f);
    EXPECT_FALSE(hl->IsBlinking());
    // Two seconds would hold several 0.5 s repeats if the countdown had survived the stop.
    Frames(120);
    EXPECT_EQ(blink->CountTrigger("Stop"), 1);
    EXPECT_EQ(Blinks(), blinks);
    EXPECT_EQ(blink->LastTrigger(), "Stop");
}

TEST_F(ActorHighlighterTest, BlinkingAgainRestartsTheCountdownFromTheNewInterval) {
    hl->Blink(false, 2.0f);
    // Uses up 1.25 s of the first 2 s, too little for a repeat, so the second blink counted below
    // comes from the new call.
    Frames(5, 0.25f);
    hl->Blink(false, 1.0f);
    EXPECT_EQ(Blinks(), 2) << "sent at once";
    EXPECT_FLOAT_EQ(hl->BlinkTimer(), 1.0f);
    // Four quarters bring the 1 s countdown to exactly zero, which does not send yet; the fifth
    // takes it below.
    Frames(4, 0.25f);
    EXPECT_EQ(Blinks(), 2);
    Frames(1, 0.25f);
    EXPECT_EQ(Blinks(), 3);
}

TEST_F(ActorHighlighterTest, WorksWithoutFrameOrBlinkController) {
    hl->selectionFrame = nullptr;
    hl->blinkAnimator = nullptr;
    hl->Highlight(true);
    hl->AnimateWrong();
    hl->Blink(false, 0.0f);
    // Long enough for the 6-frame pop and the 18-frame shake to end, while the zero interval makes
    // the blink come due on every frame with no animator to receive it.
    Frames(30);
    EXPECT_FLOAT_EQ(X(), kRest.x);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
}

}  // namespace

// --- reduced motion ------------------------------------------------------------------------------------

TEST_F(ActorHighlighterTest, ReducedMotionKeepsTheFrameAndTheBlinkButDropsThePopAndTheShake) {
    // Set after the highlighter was created, so the preference has to be read when an effect
    // starts and not only at creation.
    rt->prefs().SetInt("ReduceMotion", 1);
    hl->Highlight(true);
    EXPECT_TRUE(frame->activeSelf()) << "the selection still shows";
    EXPECT_FLOAT_EQ(Scale(), 1.0f) << "no pop";
    EXPECT_EQ(rt->tweens().CountOn(tr()), 0);

    tr()->SetPosition(kRest + Vec3(0.05f, 0, 0));  // left off its rest by something else
    hl->AnimateWrong();
    EXPECT_FALSE(frame->activeSelf());
    EXPECT_EQ(rt->tweens().CountOn(tr()), 0) << "no shake";
    EXPECT_FLOAT_EQ(X(), kRest.x) << "back at rest at once";

    hl->Blink(false, 2.0f);
    EXPECT_EQ(Blinks(), 1) << "hints keep their timing";
    // About 2.17 s, enough for one 2 s repeat but not for two.
    Frames(130);
    EXPECT_EQ(Blinks(), 2);
}
