// A mute switch's bus follows adverts while attached (silent until the last one ends, whatever the switch
// does meanwhile) and leaves the advert events when detached or gone.
#include "game/audio/muted_bus.hpp"

#include <gtest/gtest.h>

#include <optional>

#include "engine/audio/audio_mixer.hpp"
#include "engine/audio/audio_system.hpp"
#include "game/services/olvane_sdk_behaviour.hpp"
#include "support/runtime_fixture.hpp"

namespace {

using game::OlvaneSDKBehaviour;

// Sends advert start and stop events to a MutedBus and reads the effect as the level of the SFX
// bus. Attach() subscribes the bus to both events; Detach() and its destructor must unsubscribe
// it. While at least one advert is showing the level is -80 dB whatever the switch says, and after
// the last one the switch decides again.
class MutedBusTest : public testing_support::RuntimeTest {
protected:
    float Level() const {
        float dB = 0;
        engine::AudioSystem::Of(*rt).mixer().GetFloat("SFXVolume", dB);
        return dB;
    }
    engine::AudioMixerGroup* Sfx() const { return engine::AudioSystem::Of(*rt).mixer().FindGroup("SFX"); }
};

TEST_F(MutedBusTest, FollowsAdvertsOnlyWhileAttached) {
    // Counts are compared with this start value, so listeners that were there before do not
    // matter.
    const std::size_t before = OlvaneSDKBehaviour::OnAdStart().ListenerCount();
    // Held in an optional so that the test can end its life halfway and look at the events
    // afterwards.
    std::optional<game::MutedBus> bus;
    bus.emplace("SFXMuted", "SFXVolume");
    bus->Attach(Sfx());
    const float level = Level();
    EXPECT_EQ(OlvaneSDKBehaviour::OnAdStart().ListenerCount(), before + 1);
    OlvaneSDKBehaviour::OnAdStart().Invoke();
    EXPECT_FLOAT_EQ(Level(), -80.0f);
    OlvaneSDKBehaviour::OnAdStop().Invoke();
    EXPECT_FLOAT_EQ(Level(), level);

    bus->Detach();
    OlvaneSDKBehaviour::OnAdStart().Invoke();
    EXPECT_FLOAT_EQ(Level(), level) << "a detached bus ignores adverts";
    bus->Attach(Sfx());
    // Destroyed while attached, without Detach(), so the destructor alone has to remove both
    // listeners.
    bus.reset();
    EXPECT_EQ(OlvaneSDKBehaviour::OnAdStart().ListenerCount(), before);
    EXPECT_EQ(OlvaneSDKBehaviour::OnAdStop().ListenerCount(), before);
    OlvaneSDKBehaviour::OnAdStart().Invoke();  // nothing left to call
    EXPECT_FLOAT_EQ(Level(), level);
}

TEST_F(MutedBusTest, AnAdvertStaysSilentThroughTheSwitchAndOverlappingAdverts) {
    game::MutedBus bus("SFXMuted", "SFXVolume");
    bus.Attach(Sfx());
    const float level = Level();
    OlvaneSDKBehaviour::OnAdStart().Invoke();
    bus.SetIsMuted(true);
    bus.SetIsMuted(false);  // the player's switch, toggled during the advert
    EXPECT_FLOAT_EQ(Level(), -80.0f);
    // A second advert starts before the first has ended. The two starts need two stops: after one
    // stop the bus is still silent, after the next it is not.
    OlvaneSDKBehaviour::OnAdStart().Invoke();
    OlvaneSDKBehaviour::OnAdStop().Invoke();
    EXPECT_FLOAT_EQ(Level(), -80.0f) << "one advert is still showing";
    OlvaneSDKBehaviour::OnAdStop().Invoke();
    EXPECT_FLOAT_EQ(Level(), level) << "then the switch, now on, decides";
    OlvaneSDKBehaviour::OnAdStop().Invoke();  // a stop too many changes nothing
    // After the surplus stop the switch must still work both ways, silencing the bus and bringing
    // it back.
    bus.SetIsMuted(true);
    EXPECT_FLOAT_EQ(Level(), -80.0f);
    bus.SetIsMuted(false);
    EXPECT_FLOAT_EQ(Level(), level);
}

}  // namespace
