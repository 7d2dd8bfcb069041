// The audio service: default null device, device swaps, one frame hook.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/audio/null_audio_device.hpp"
#include "support/audio_files.hpp"
#include "support/runtime_fixture.hpp"

using engine::AudioSource;
using engine::AudioSystem;
using testing_support::RuntimeTest;
using testing_support::ToneClip;

namespace {

// Checks the service that ties a runtime to its audio device. Of gives the runtime's current
// system, and Install puts a new system with another device in its place and returns it. The mixer
// and the sources outlive such a swap, while what was sounding mostly ends with the old device.
// The tests compare the state before and after a swap, so a reference from Of is fetched again
// once Install has run.
class AudioSystemTest : public RuntimeTest {};

TEST_F(AudioSystemTest, HeadlessRuntimesGetANullDevice) {
    EXPECT_EQ(AudioSystem::Of(*rt).device().name(), "null");
    EXPECT_NE(AudioSystem::Of(*rt).mixer().FindGroup("SFX"), nullptr);
}

TEST_F(AudioSystemTest, SwappingTheDeviceKeepsTheMixerAndVoices) {
    auto& scene = EmptyScene();
    engine::AudioMixerGroup* sfx = AudioSystem::Of(*rt).mixer().FindGroup("SFX");
    auto* s = scene.CreateObject("voice")->AddComponent<AudioSource>();
    s->SetOutputAudioMixerGroup(sfx);
    s->PlayOneShot(ToneClip(0.5));
    AudioSystem& fresh = AudioSystem::Install(*rt, std::make_unique<engine::NullAudioDevice>());
    // The same group object, not just one of the same name: sources keep pointers to their group,
    // which must stay valid across the swap.
    EXPECT_EQ(fresh.mixer().FindGroup("SFX"), sfx);
    // The first one-shot ended with the old device, so it is this one that makes the source play
    // and gives it a voice on the new device.
    s->PlayOneShot(ToneClip(0.1));
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(fresh.VoiceCount(), 1u);
}

TEST_F(AudioSystemTest, ASwapCarriesOnlyALoopingClipThatIsPlaying) {
    // The app swaps the null device for its output a frame or two into the game, with the music started.
    struct Case {
        const char* what;
        bool loop;
        bool play;
        bool pause;
        bool stop;
        bool oneShot;
        bool playingAfter;
    };
    const Case cases[] = {
        {"a looping clip (the music) goes on", true, true, false, false, false, true},
        {"a clip played once ends with the old device", false, true, false, false, false, false},
        {"a paused loop stays quiet", true, true, true, false, false, false},
        {"a stopped loop stays quiet", true, true, false, true, false, false},
        {"a one-shot ends with the old device", true, false, false, false, true, false},
        {"a loop never played stays quiet", true, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Loading an empty scene destroys the voice of the case before, so the voice count below
        // belongs to this case alone.
        auto* s = EmptyScene().CreateObject("voice")->AddComponent<AudioSource>();
        s->SetPlayOnAwake(false);
        // Much longer than the single frame run below, so no sound can end by itself and blur the
        // result.
        s->SetClip(ToneClip(2.0));
        s->SetLoop(c.loop);
        if (c.play)
            s->Play();
        if (c.pause)
            s->Pause();
        if (c.stop)
            s->Stop();
        if (c.oneShot)
            s->PlayOneShot(ToneClip(2.0));
        AudioSystem& fresh = AudioSystem::Install(*rt, std::make_unique<engine::NullAudioDevice>());
        EXPECT_EQ(s->isPlaying(), c.playingAfter);
        // A source that is not carried over holds no voice on the new device until it plays again.
        EXPECT_EQ(fresh.VoiceCount(), c.playingAfter ? 1u : 0u);
        Frames(1);
        // Asked again after a frame: a carried loop must survive the new system's first step, and
        // a dropped sound must not come back.
        EXPECT_EQ(s->isPlaying(), c.playingAfter);
    }
}

TEST_F(AudioSystemTest, AReplacedSystemLeavesTheFrameLoop) {
    // Reaching for the system first puts its frame hook into the baseline count. Two swaps that
    // left their hooks behind would then read two too many.
    AudioSystem::Of(*rt);
    const std::size_t hooked = rt->onFrameBegin.ListenerCount();
    AudioSystem::Install(*rt, std::make_unique<engine::NullAudioDevice>());
    AudioSystem::Install(*rt, std::make_unique<engine::NullAudioDevice>());
    EXPECT_EQ(rt->onFrameBegin.ListenerCount(), hooked) << "one frame hook, the current system's";
    // Runs the hooks after the swaps, where a listener left by a replaced system would still be
    // called.
    Frames(2);
}

TEST_F(AudioSystemTest, AHeldOutputHoldsEveryVoiceAndADeviceInstalledMeanwhileStartsHeld) {
    engine::Scene& scene = EmptyScene();  // one scene: a second load would destroy these voices
    auto* shot = scene.CreateObject("shot")->AddComponent<AudioSource>();
    shot->PlayOneShot(ToneClip(0.1));
    AudioSystem::Of(*rt).SetSuspended(true);
    Frames(30);  // half a second: long enough for the one-shot, had it sounded
    EXPECT_TRUE(shot->isPlaying());
    auto* late = scene.CreateObject("late")->AddComponent<AudioSource>();
    late->PlayOneShot(ToneClip(0.1));
    EXPECT_FALSE(late->isPlaying()) << "an effect asked for while held is dropped, not saved for later";
    AudioSystem::Of(*rt).SetSuspended(false);
    EXPECT_FALSE(late->isPlaying());
    // Ten frames are about 0.167 s, enough for the whole 0.1 s clip, none of which was used up
    // during the hold.
    Frames(10);
    EXPECT_FALSE(shot->isPlaying()) << "it goes on once let go";

    // The app's output arrives while the window is hidden (it opens a frame or two into the game).
    AudioSystem::Of(*rt).SetSuspended(true);
    auto device = std::make_unique<engine::NullAudioDevice>();
    // Install takes ownership of the device, so a plain pointer is kept to read its cursors; it is
    // good as long as this system stays installed.
    const engine::NullAudioDevice* output = device.get();
    AudioSystem& fresh = AudioSystem::Install(*rt, std::move(device));
    EXPECT_TRUE(fresh.suspended());
    auto* music = scene.CreateObject("music")->AddComponent<AudioSource>();
    music->SetPlayOnAwake(false);
    music->SetClip(ToneClip(2.0));
    music->SetLoop(true);
    // Unlike a one-shot, a clip started with Play while held is kept, and waits at its start.
    music->Play();
    Frames(30);
    EXPECT_EQ(output->MainPosition(music->voiceHandle()), 0.0) << "started while held, it waits";
    fresh.SetSuspended(false);
    Frames(6);
    // Six frames after release are 0.1 s; the 30 held frames add nothing.
    EXPECT_NEAR(output->MainPosition(music->voiceHandle()), 0.1, 1e-6);
}

}  // namespace
