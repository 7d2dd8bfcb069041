// Advert muting end to end: the stand-in advert mutes both buses for its length in real time, then
// hands them back to their switches.
#include <gtest/gtest.h>

#include "engine/audio/audio_system.hpp"
#include "game/audio/music_system.hpp"
#include "game/audio/sound_system.hpp"
#include "game/services/olvane_sdk_behaviour.hpp"
#include "game/services/stand_in_advert.hpp"
#include "support/runtime_fixture.hpp"

using testing_support::RuntimeTest;

namespace {

class StandInAdvertTest : public RuntimeTest {
protected:
    // The two levels differ, so a bus restored to the other's value would show. The guard lasts to
    // the end of the method, so both mixer groups are assigned while the scene is still suspended.
    void MakeSystems() {
        auto& scene = EmptyScene();
        engine::AudioMixer& mixer = engine::AudioSystem::Of(*rt).mixer();
        mixer.SetFloat("SFXVolume", -3.0f);
        mixer.SetFloat("MusicVolume", -9.0f);
        engine::SuspendGuard hold(scene);
        sounds = scene.CreateObject("SoundSystem")->AddComponent<game::SoundSystem>();
        sounds->audioMixerGroup = mixer.FindGroup("SFX");
        music = scene.CreateObject("MusicSystem")->AddComponent<game::MusicSystem>();
        music->audioMixerGroup = mixer.FindGroup("Music");
    }
    // Sound comes first and music second, the order in which every expected pair is written.
    std::pair<float, float> Buses() {
        std::pair<float, float> dB;
        engine::AudioSystem::Of(*rt).mixer().GetFloat("SFXVolume", dB.first);
        engine::AudioSystem::Of(*rt).mixer().GetFloat("MusicVolume", dB.second);
        return dB;
    }
    game::SoundSystem* sounds = nullptr;
    game::MusicSystem* music = nullptr;
};

TEST_F(StandInAdvertTest, BothBusesAreSilentForTheAdvertThenFollowTheirSwitches) {
    MakeSystems();
    // Music is switched off before the advert, so its bus must stay at -80 afterwards and not
    // return to -9.
    music->SetIsMuted(true);
    int starts = 0, stops = 0;
    game::OlvaneSDKBehaviour::OnAdStart().Subscribe([&] { ++starts; });
    game::OlvaneSDKBehaviour::OnAdStop().Subscribe([&] { ++stops; });
    // With scaled time stopped, an advert that counted it would never end.
    rt->time().SetTimeScale(0.0f);  // adverts count real time

    ASSERT_TRUE(game::services::PlayStandInAdvert());
    EXPECT_FALSE(game::services::PlayStandInAdvert()) << "one advert at a time";
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(Buses(), std::make_pair(-80.0f, -80.0f));
    // The steps of 2.9 s and 0.2 s bracket the end of the advert: still silent at 2.9 s, over by
    // 3.1 s.
    rt->StepFor(2.9f);
    EXPECT_EQ(stops, 0);
    EXPECT_EQ(Buses(), std::make_pair(-80.0f, -80.0f));
    rt->StepFor(0.2f);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(Buses(), std::make_pair(-3.0f, -80.0f)) << "sound back at its level, music still switched off";
    EXPECT_TRUE(game::services::PlayStandInAdvert()) << "a new advert may start";
}

}  // namespace
