// Particle effects: play, stop, the self-ending after their duration, looping and deactivation.
#include <gtest/gtest.h>

#include "engine/anim/particle_effect.hpp"
#include "engine/runtime.hpp"
#include "support/runtime_fixture.hpp"

namespace {

using engine::ParticleEffect;
using testing_support::RuntimeTest;

class ParticleEffectTest : public RuntimeTest {
protected:
    // Duration and loop are set once the component exists and before any Play, since the end time
    // is worked out from them.
    ParticleEffect* MakeEffect(float duration, bool loop = false) {
        auto* e = EmptyScene().CreateObject("puff")->AddComponent<ParticleEffect>();
        e->duration = duration;
        e->loop = loop;
        return e;
    }
    static constexpr float kDt = 0.25f;
};

TEST_F(ParticleEffectTest, APlayEndsByItselfAfterItsDuration) {
    ParticleEffect* e = MakeEffect(1.0f);
    EXPECT_FALSE(e->IsPlaying());
    EXPECT_EQ(e->PlayCount(), 0);
    Frames(1, kDt);
    e->Play();
    EXPECT_TRUE(e->IsPlaying());
    EXPECT_DOUBLE_EQ(e->StartTime(), 0.25);
    // While a timed play runs, StopTime already gives its planned end: 0.25 + 1.0 = 1.25.
    EXPECT_DOUBLE_EQ(e->StopTime(), 1.25);
    Frames(3, kDt);
    EXPECT_TRUE(e->IsPlaying());
    EXPECT_DOUBLE_EQ(e->Elapsed(), 0.75);
    // The fourth step brings the clock to exactly 1.25. Reaching the end counts as ended; it need
    // not be passed.
    Frames(1, kDt);
    EXPECT_FALSE(e->IsPlaying()) << "ended once a full second has passed";
    EXPECT_DOUBLE_EQ(e->StopTime(), 1.25);
}

TEST_F(ParticleEffectTest, PlayingAgainStartsOverAndCounts) {
    ParticleEffect* e = MakeEffect(1.0f);
    e->Play();
    Frames(3, kDt);
    // Played again at 0.75, the end moves from 1.0 to 1.75. Three more frames reach 1.5, past the
    // old end, and the fourth reaches the new one.
    e->Play();
    EXPECT_EQ(e->PlayCount(), 2);
    EXPECT_DOUBLE_EQ(e->StartTime(), 0.75);
    Frames(3, kDt);
    EXPECT_TRUE(e->IsPlaying()) << "the second play runs its own full duration";
    Frames(1, kDt);
    EXPECT_FALSE(e->IsPlaying());
}

TEST_F(ParticleEffectTest, ALoopRunsUntilStopped) {
    ParticleEffect* e = MakeEffect(0.5f, /*loop=*/true);
    e->Play();
    EXPECT_LT(e->StopTime(), 0) << "no end is known while it loops";
    // Ten steps are 2.5 seconds, five times the duration, so a play that ignored loop would have
    // ended long before.
    Frames(10, kDt);
    EXPECT_TRUE(e->IsPlaying());
    e->Stop();
    EXPECT_FALSE(e->IsPlaying());
    EXPECT_DOUBLE_EQ(e->StopTime(), 2.5);
    e->Stop();  // stopping a stopped effect keeps its stop time
    Frames(1, kDt);
    e->Stop();
    EXPECT_DOUBLE_EQ(e->StopTime(), 2.5);
}

TEST_F(ParticleEffectTest, DeactivatingTheObjectStopsItAndPlayOnAwakeStartsIt) {
    // Looping rules out an end by duration, so only the deactivation can explain the stop.
    ParticleEffect* e = MakeEffect(1.0f, /*loop=*/true);
    e->Play();
    e->gameObject()->SetActive(false);
    EXPECT_FALSE(e->IsPlaying());

    auto* obj = rt->scenes().GetActiveScene()->CreateObject("burst");
    // The object is switched off before the component is added, so that playOnAwake is already set
    // when waking happens in SetActive(true).
    obj->SetActive(false);
    auto* burst = obj->AddComponent<ParticleEffect>();
    burst->playOnAwake = true;
    EXPECT_EQ(burst->PlayCount(), 0) << "an inactive object has not woken yet";
    obj->SetActive(true);
    EXPECT_TRUE(burst->IsPlaying());
    EXPECT_EQ(burst->PlayCount(), 1);
}

}  // namespace
