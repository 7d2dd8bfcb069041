// The animation controller's triggers, bools, states and its bounded record.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/animator.hpp"
#include "engine/runtime.hpp"
#include "support/runtime_fixture.hpp"

namespace {

using engine::Animator;
using engine::AnimatorEntryKind;
using testing_support::RuntimeTest;

// The tests share a virtual clock that moves only through Frames. Stamps are checked as exact
// multiples of the step, counted from the fixture's start at time 0 and frame 0.
class AnimatorTest : public RuntimeTest {
protected:
    Animator* MakeAnimator() { return EmptyScene().CreateObject("model")->AddComponent<Animator>(); }
    // A quarter second has an exact binary form, so sums of steps can be compared without a
    // tolerance.
    static constexpr float kDt = 0.25f;
};

TEST_F(AnimatorTest, TriggersAreCountedStampedAndPendingUntilTakenOrReset) {
    Animator* a = MakeAnimator();
    EXPECT_EQ(a->CountTrigger("Open"), 0);
    // A negative time means the trigger was never set; 0 would be a real stamp, that of a call
    // before the first frame.
    EXPECT_LT(a->LastTriggerTime("Open"), 0);
    EXPECT_EQ(a->LastTrigger(), "");

    a->SetTrigger("Open");
    Frames(2, kDt);
    a->SetTrigger("Open");
    Frames(1, kDt);
    a->SetTrigger("Close");

    EXPECT_EQ(a->CountTrigger("Open"), 2);
    EXPECT_EQ(a->CountTrigger("Close"), 1);
    EXPECT_EQ(a->LastTrigger(), "Close");
    // The stamp is that of the latest set: two steps of 0.25 give 0.5, in place of the 0 from the
    // first call.
    EXPECT_DOUBLE_EQ(a->LastTriggerTime("Open"), 0.5);
    EXPECT_EQ(a->Triggers().at("Open").lastSet.frame, 2);
    EXPECT_DOUBLE_EQ(a->LastTriggerTime("Close"), 0.75);

    // Two sets leave one pending flag, not a queue of two, so the second take fails although the
    // count is 2.
    EXPECT_TRUE(a->ConsumeTrigger("Open"));
    EXPECT_FALSE(a->ConsumeTrigger("Open")) << "a trigger is taken once";
    a->ResetTrigger("Close");
    EXPECT_FALSE(a->IsTriggerPending("Close"));
    EXPECT_FALSE(a->ConsumeTrigger("Close"));
    EXPECT_EQ(a->CountTrigger("Close"), 1) << "a reset clears the pending flag, not the count";
    a->ResetTrigger("NeverSet");  // harmless, but recorded

    // Three sets, one successful take and two resets make six. The two takes that returned false
    // leave no entry.
    ASSERT_EQ(a->History().size(), 6u);
    const AnimatorEntryKind kinds[] = {AnimatorEntryKind::SetTrigger,   AnimatorEntryKind::SetTrigger,
                                       AnimatorEntryKind::SetTrigger,   AnimatorEntryKind::ConsumeTrigger,
                                       AnimatorEntryKind::ResetTrigger, AnimatorEntryKind::ResetTrigger};
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(a->History()[i].kind, kinds[i]) << i;
    EXPECT_EQ(a->History()[1].frame, 2);
    EXPECT_EQ(a->CountInHistory(AnimatorEntryKind::SetTrigger, "Open"), 2);
    // Without a name the count covers every parameter, here the resets of Close and NeverSet.
    EXPECT_EQ(a->CountInHistory(AnimatorEntryKind::ResetTrigger), 2);
}

TEST_F(AnimatorTest, BoolsKeepTheirValueAndWhenItLastChanged) {
    Animator* a = MakeAnimator();
    EXPECT_FALSE(a->GetBool("IsRunning"));
    a->SetBool("IsRunning", false);
    EXPECT_LT(a->BoolChangedTime("IsRunning"), 0) << "parameters start false; setting false changes nothing";

    Frames(1, kDt);
    a->SetBool("IsRunning", true);
    Frames(1, kDt);
    // This call comes at 0.5, yet the change time must stay at 0.25, where the value really
    // flipped.
    a->SetBool("IsRunning", true);
    EXPECT_TRUE(a->GetBool("IsRunning"));
    EXPECT_DOUBLE_EQ(a->BoolChangedTime("IsRunning"), 0.25) << "a repeated value is not a change";
    Frames(1, kDt);
    a->SetBool("IsRunning", false);
    EXPECT_FALSE(a->GetBool("IsRunning"));
    EXPECT_DOUBLE_EQ(a->BoolChangedTime("IsRunning"), 0.75);
    // The set count includes the two calls that changed nothing, unlike the change time.
    EXPECT_EQ(a->Bools().at("IsRunning").setCount, 4);

    ASSERT_EQ(a->CountInHistory(AnimatorEntryKind::SetBool, "IsRunning"), 4);
    // Index 2 is the repeated true and index 3 the final false: the record keeps the value passed
    // in, whether or not it was a change.
    EXPECT_TRUE(a->History()[2].value);
    EXPECT_FALSE(a->History()[3].value);
}

TEST_F(AnimatorTest, PlayEntersAStateByNameOnItsLayer) {
    Animator* a = MakeAnimator();
    EXPECT_EQ(a->CurrentState(), nullptr);
    EXPECT_EQ(a->CurrentStateName(), "");

    Frames(2, kDt);
    a->Play("IdleLick", 0, 0.4f);
    a->Play("EarTwitch", 1);
    Frames(3, kDt);

    ASSERT_NE(a->CurrentState(0), nullptr);
    EXPECT_EQ(a->CurrentStateName(0), "IdleLick");
    EXPECT_FLOAT_EQ(a->CurrentState(0)->normalizedOffset, 0.4f);
    EXPECT_DOUBLE_EQ(a->CurrentState(0)->started.time, 0.5);
    // Started at 0.5 and read at 1.25, so 0.75 has passed. The start offset of 0.4 is not counted
    // in.
    EXPECT_DOUBLE_EQ(a->StateElapsed(0), 0.75);
    EXPECT_EQ(a->CurrentStateName(1), "EarTwitch");

    // Layer and offset are left out, so layer 0 and offset 0 apply. The old offset of 0.4 must not
    // carry over.
    a->Play("OpenIdle");
    EXPECT_EQ(a->CurrentStateName(0), "OpenIdle") << "a new Play replaces the layer's state";
    EXPECT_DOUBLE_EQ(a->StateElapsed(0), 0.0);
    EXPECT_FLOAT_EQ(a->CurrentState(0)->normalizedOffset, 0.0f);
    EXPECT_EQ(a->CurrentStateName(1), "EarTwitch") << "other layers keep theirs";

    const auto& last = a->History().back();
    EXPECT_EQ(last.kind, AnimatorEntryKind::Play);
    EXPECT_EQ(last.name, "OpenIdle");
    EXPECT_EQ(last.layer, 0);
}

TEST_F(AnimatorTest, HistoryIsBoundedButSummariesAreNot) {
    Animator* a = MakeAnimator();
    // Going 44 over the limit drops entries 0 to 43 and makes the surviving front an even index.
    const int calls = static_cast<int>(Animator::kHistoryLimit) + 44;
    for (int i = 0; i < calls; ++i)
        a->SetTrigger(i % 2 == 0 ? "Blink" : "Stop");
    EXPECT_EQ(a->History().size(), Animator::kHistoryLimit);
    EXPECT_EQ(a->DroppedEntries(), 44);
    EXPECT_EQ(a->History().front().name, "Blink") << "entry 44 (even) is now the oldest";
    // Summaries are kept apart from the bounded record, so dropped entries still count here and
    // the last trigger outlives ClearHistory below.
    EXPECT_EQ(a->CountTrigger("Blink") + a->CountTrigger("Stop"), calls);
    a->ClearHistory();
    EXPECT_TRUE(a->History().empty());
    EXPECT_EQ(a->LastTrigger(), "Stop");
}

}  // namespace
