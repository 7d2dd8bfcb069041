// The sound system: voice pooling per name, recycling, pitch, mute switch, adverts and its single
// instance. Voices run on the null device; the mute test listens through the loopback device.
#include <gtest/gtest.h>

#include "engine/audio/audio_system.hpp"
#include "engine/audio/null_audio_device.hpp"
#include "engine/audio/openal/loopback_audio_device.hpp"
#include "game/audio/sound_system.hpp"
#include "game/audio/ui_sound_player.hpp"
#include "game/services/olvane_sdk_behaviour.hpp"
#include "support/audio_files.hpp"
#include "support/runtime_fixture.hpp"

using engine::AudioSource;
using game::SoundSystem;
using testing_support::RuntimeTest;
using testing_support::ToneClip;

namespace {

// Plays sounds by name through the static SoundSystem::Play() and inspects the voices behind them.
// Tests first fill the shared pack with AddGroup(), then MakeSystem() wakes a system on it. A
// played voice sits in the queue of its name, goes back to the common pool once finished, and can
// then serve another name. Mute and advert tests read the SFX bus level instead, and one test
// listens to the mixed output itself.
constexpr float kStartLevel = -6.0f;

class SoundSystemTest : public RuntimeTest {
protected:
    // The pack exists from the start, so tests can add groups before there is a system.
    SoundSystemTest() { pack = std::make_shared<game::SoundPackSO>(); }

    // Makes one variant per length, in that order. The pack owns the group, and the returned
    // pointer is for changing it further.
    game::SoundEffectGroup* AddGroup(const std::string& name, std::vector<double> lengths, int cap = 10) {
        game::SoundEffectGroup* g = pack->AddNewEmptyGroup();
        g->name = name;
        g->maximumInstances = cap;
        for (double length : lengths)
            g->AddNewEffect()->audioClip = ToneClip(length, 8000);
        return g;
    }

    /// A sound system in a fresh scene, with the bus at kStartLevel before it wakes.
    SoundSystem* MakeSystem() {
        auto& scene = EmptyScene("Startup");
        engine::AudioMixer& mixer = engine::AudioSystem::Of(*rt).mixer();
        // The level has to be there when the system wakes, as that is what initialVolume() keeps
        // and unmuting brings back.
        mixer.SetFloat("SFXVolume", kStartLevel);
        engine::GameObject* o = scene.CreateObject("SoundSystem");
        // Released on return, so the pack and the mixer group are set before the system wakes.
        engine::SuspendGuard hold(scene, o);
        auto* s = o->AddComponent<SoundSystem>();
        s->soundPackSO = pack;
        s->audioMixerGroup = mixer.FindGroup("SFX");
        return s;
    }

    float Bus() {
        float dB = 0;
        engine::AudioSystem::Of(*rt).mixer().GetFloat("SFXVolume", dB);
        return dB;
    }

    int OneShotsOn(AudioSource* voice) {
        // The cast is unchecked and holds only while the null device is installed. The loopback
        // test at the end must not use this helper.
        auto& device = static_cast<engine::NullAudioDevice&>(engine::AudioSystem::Of(*rt).device());
        return device.OneShotCount(voice->voiceHandle());
    }

    std::shared_ptr<game::SoundPackSO> pack;
};

TEST_F(SoundSystemTest, AtTheCapANameTakesItsOldestVoiceAgainWithoutStoppingIt) {
    AddGroup("CatWalk", {1.0});
    SoundSystem* s = MakeSystem();
    for (int i = 0; i < 10; ++i)
        SoundSystem::Play("CatWalk");
    // A reference, not a copy, so the checks after the eleventh play see the queue as it is then.
    const auto& queue = *s->AssignedSources("CatWalk");
    ASSERT_EQ(queue.size(), 10u);
    AudioSource* first = queue.front();
    AudioSource* second = queue[1];
    SoundSystem::Play("CatWalk");
    EXPECT_EQ(queue.size(), 10u);
    EXPECT_EQ(s->VoiceCount(), 10) << "the pool does not grow";
    EXPECT_EQ(queue.back(), first) << "the eleventh play reuses the first voice, now at the tail";
    EXPECT_EQ(queue.front(), second);
    // The reused voice carries both sounds, the old one and the new one, as one-shots.
    EXPECT_EQ(OneShotsOn(first), 2) << "the first sound goes on under the new one";
    EXPECT_EQ(first->gameObject()->transform()->parent(), s->transform()) << "voices live under the system";
}

TEST_F(SoundSystemTest, FinishedVoicesReturnToThePoolInQueueOrder) {
    game::SoundEffectGroup* steps = AddGroup("Steps", {1.0, 0.1});
    // With two variants a pick never repeats the last index. Starting from 1, the first play gets
    // index 0 (1.0 s) and the second index 1 (0.1 s).
    steps->lastRandomIndexRetrieved = 1;  // the next two picks are the long variant, then the short one
    AddGroup("Click", {0.1});
    SoundSystem* s = MakeSystem();
    SoundSystem::Play("Steps");
    SoundSystem::Play("Steps");
    const auto& queue = *s->AssignedSources("Steps");
    AudioSource* longVoice = queue[0];
    AudioSource* shortVoice = queue[1];
    Frames(12);
    EXPECT_FALSE(shortVoice->isPlaying());
    // Voices leave the queue only from its head. The long sound is still there, so the short one
    // behind it stays assigned although it is silent.
    EXPECT_EQ(queue.size(), 2u) << "the finished voice waits behind the one still playing";
    EXPECT_TRUE(s->availableSources().empty());
    // By now the long sound has ended too. Both voices go back in queue order, the long one first.
    Frames(50);
    ASSERT_EQ(s->availableSources().size(), 2u);
    EXPECT_EQ(s->availableSources()[0], longVoice);
    EXPECT_EQ(s->availableSources()[1], shortVoice);
    SoundSystem::Play("Click");
    EXPECT_EQ(s->AssignedSources("Click")->front(), longVoice) << "another name takes the head of the pool";
    // Still the two voices made for "Steps", so "Click" caused no new one.
    EXPECT_EQ(s->VoiceCount(), 2);
}

TEST_F(SoundSystemTest, PitchIsDrawnOverTheWholeRange) {
    // A cap of 1 keeps all the plays on a single voice, so 2000 of them need no frames in between
    // and back() is the one just played.
    game::SoundEffectGroup* g = AddGroup("Jump", {0.01}, 1);
    g->SoundEffects()[0]->minPitch = 0.9f;
    g->SoundEffects()[0]->maxPitch = 1.1f;
    AddGroup("Fixed", {0.01}, 1)->SoundEffects()[0]->minPitch = 1.0f;
    SoundSystem* s = MakeSystem();
    // Both start outside the pitch range, on the wrong side, so the first draw replaces them.
    float low = 2, high = 0;
    for (int i = 0; i < 2000; ++i) {
        SoundSystem::Play("Jump");
        const float p = s->AssignedSources("Jump")->back()->pitch();
        ASSERT_GE(p, 0.9f);
        ASSERT_LE(p, 1.1f);
        low = std::min(low, p);
        high = std::max(high, p);
    }
    // The range is 0.2 wide, so the last 0.001 at either end gets about 1 draw in 200, or some 10
    // of the 2000. Missing an end by chance is very unlikely.
    EXPECT_LT(low, 0.901f);
    EXPECT_GT(high, 1.099f);
    SoundSystem::Play("Fixed");
    EXPECT_EQ(s->AssignedSources("Fixed")->back()->pitch(), 1.0f) << "a range of one value gives that value";
}

TEST_F(SoundSystemTest, MutingSilencesTheBusAndUnmutingRestoresTheStartLevel) {
    SoundSystem* s = MakeSystem();
    EXPECT_EQ(s->initialVolume(), kStartLevel);
    EXPECT_FALSE(s->IsMuted());
    EXPECT_EQ(Bus(), kStartLevel);
    s->SetIsMuted(true);
    EXPECT_EQ(Bus(), -80.0f);
    EXPECT_TRUE(s->IsMuted());
    s->SetIsMuted(false);
    EXPECT_EQ(Bus(), kStartLevel) << "not 0 dB";
    // The default of -1 would show up if the switch had not been stored; 0 is the stored "not
    // muted".
    EXPECT_EQ(rt->prefs().GetInt("SFXMuted", -1), 0);
}

TEST_F(SoundSystemTest, TheMuteSwitchIsSavedAtOnceAndHoldsAcrossARestart) {
    const testing_support::TempDir& dir = NewFolder();
    MakeRuntime(dir.path());
    MakeSystem()->SetIsMuted(true);
    MakeRuntime(dir.path());  // the process ends without any other save
    SoundSystem* s = MakeSystem();
    EXPECT_TRUE(s->IsMuted());
    EXPECT_EQ(Bus(), -80.0f) << "the switch is applied at start-up";
    // The start level is taken before the saved switch silences the bus. Taken after, it would be
    // -80 dB and unmuting would bring back silence.
    EXPECT_EQ(s->initialVolume(), kStartLevel);
}

TEST_F(SoundSystemTest, AnAdvertMutesWhateverTheSwitchAndItsEndFollowsTheSwitch) {
    for (bool muted : {false, true}) {
        // A new runtime for each pass, so the second system is not turned away as a duplicate of
        // the first.
        MakeRuntime();
        SoundSystem* s = MakeSystem();
        s->SetIsMuted(muted);
        game::OlvaneSDKBehaviour::OnAdStart().Invoke();
        EXPECT_EQ(Bus(), -80.0f);
        game::OlvaneSDKBehaviour::OnAdStop().Invoke();
        // The bus was at -80 dB during the advert in both passes. Only the unmuted one may go back
        // to -6 dB.
        EXPECT_EQ(Bus(), muted ? -80.0f : kStartLevel) << "switch " << muted;
    }
}

TEST_F(SoundSystemTest, ASecondSoundSystemDestroysItself) {
    AddGroup("Win", {0.1});
    SoundSystem* first = MakeSystem();
    auto& scene = *rt->scenes().GetActiveScene();
    engine::GameObject* other = scene.CreateObject("SoundSystem 2");
    // No guard is held here, so the component wakes inside this call and the warning is already
    // logged when it is counted below.
    auto* second = other->AddComponent<SoundSystem>();
    // An empty pack, so a play that reached the second system would find no "Win" group.
    second->soundPackSO = std::make_shared<game::SoundPackSO>();
    EXPECT_EQ(
        logs->Count(engine::LogLevel::Warning, "SoundSystem: Multiple instances detected, destroying self."),
        1);
    EXPECT_EQ(SoundSystem::Instance(), first);
    // The duplicate is gone only after a frame has run, which is why the objects are counted here.
    Frames(1);
    EXPECT_TRUE(rt->FindObjectsOfType<SoundSystem>().size() == 1u);
    game::OlvaneSDKBehaviour::OnAdStart().Invoke();  // nothing dangles
    // The voice has to turn up in the first system's queue, so static calls still reach it.
    SoundSystem::Play("Win");
    EXPECT_EQ(first->AssignedSources("Win")->size(), 1u);
}

TEST_F(SoundSystemTest, PlayDoesNothingWithoutASystemANameAVariantOrAClip) {
    SoundSystem::Play("Win");  // before the system exists
    AddGroup("Empty", {});
    AddGroup("NoClip", {0.1})->SoundEffects()[0]->audioClip.reset();
    SoundSystem* s = MakeSystem();
    game::UISoundPlayer ui;
    for (const char* name : {"Empty", "NoClip", "Nope", "win"})
        ui.Play(name);
    // None of the failed plays made a voice, not even for "NoClip", whose group and variant do
    // exist.
    EXPECT_EQ(s->VoiceCount(), 0);
    EXPECT_TRUE(logs->lines().empty()) << "silently";
}

TEST_F(SoundSystemTest, TheSystemAndItsVoicesSurviveSceneLoads) {
    // The sound is far longer than the two frames run below, so it can only fall silent if the
    // scene load cuts it off.
    AddGroup("CatJump", {5.0});
    SoundSystem* s = MakeSystem();
    SoundSystem::Play("CatJump");
    AudioSource* voice = s->AssignedSources("CatJump")->front();
    rt->scenes().Register("Level", "Level", [](engine::Scene&, std::string&) { return true; });
    rt->scenes().LoadScene("Level");
    Frames(2);
    EXPECT_EQ(SoundSystem::Instance(), s);
    EXPECT_TRUE(voice->isPlaying());
}

TEST_F(SoundSystemTest, AMutedBusIsHeardAsSilence) {
    std::string error;
    auto device = engine::LoopbackAudioDevice::Open(48000, 1, error);
    ASSERT_TRUE(device) << error;
    // Kept before the move below, because the audio system takes over the device and the output is
    // still read through this pointer.
    engine::LoopbackAudioDevice* loopback = device.get();
    // The device is replaced before the system is made, so its voices are created on the loopback
    // device.
    engine::AudioSystem::Install(*rt, std::move(device));
    AddGroup("Win", {0.1});
    SoundSystem* s = MakeSystem();
    s->SetIsMuted(true);
    SoundSystem::Play("Win");
    Frames(10);
    EXPECT_EQ(testing_support::Peak(loopback->TakeOutput()), 0.0f);
    s->SetIsMuted(false);
    SoundSystem::Play("Win");
    Frames(10);
    // The gain of -6 dB is 10^(-6/20), about 0.501, so the peak should be near 0.25. The tolerance
    // leaves room for the mixing.
    EXPECT_NEAR(testing_support::Peak(loopback->TakeOutput()), 0.5f * engine::DecibelsToGain(kStartLevel),
                0.05f);
}

}  // namespace
