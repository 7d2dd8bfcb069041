// Voices on the null device: play cursors move with unscaled frame time at the voice's pitch.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/audio/null_audio_device.hpp"
#include "engine/object_store.hpp"
#include "support/audio_files.hpp"
#include "support/runtime_fixture.hpp"

using engine::AudioSource;
using testing_support::RuntimeTest;
using testing_support::ToneClip;

namespace {

// Checks when a source counts as playing by stepping the runtime in frames of 1/60 s and counting
// them until it falls silent. The device only simulates playback, so lengths come out as exact
// frame counts: a clip takes its seconds * 60 / pitch. The tests share one empty scene, and most
// sources are built with play-on-awake off so that a sound starts only where the test asks for it.
class AudioSourceTest : public RuntimeTest {
protected:
    AudioSource* NewSource(std::shared_ptr<engine::AudioClip> clip = nullptr) {
        auto* s = scene.CreateObject("voice")->AddComponent<AudioSource>();
        s->SetPlayOnAwake(false);
        s->SetClip(std::move(clip));
        return s;
    }
    /// Frames of 1/60 s until the source stops playing (capped).
    int FramesUntilSilent(AudioSource* s, int cap = 1000) {
        // A source that is already silent gives 0. One that never stops gives the cap, which fails
        // the exact counts below instead of hanging the run.
        int n = 0;
        while (s->isPlaying() && n < cap) {
            Frames(1);
            ++n;
        }
        return n;
    }
    engine::Scene& scene = EmptyScene();
};

TEST_F(AudioSourceTest, ClipPlaysOutInItsLengthDividedByPitch) {
    struct Case {
        float pitch;
        int frames;
    };
    // 0.5 s is 30 frames at pitch 1; pitch 2 halves that to 15 and pitch 0.5 doubles it to 60.
    for (Case c : {Case{1.0f, 30}, Case{2.0f, 15}, Case{0.5f, 60}}) {
        AudioSource* s = NewSource(ToneClip(0.5));
        s->SetPitch(c.pitch);
        s->Play();
        EXPECT_TRUE(s->isPlaying());
        EXPECT_EQ(FramesUntilSilent(s), c.frames) << "pitch " << c.pitch;
    }
}

TEST_F(AudioSourceTest, SoundRunsOnRealTimeWhateverTheTimeScale) {
    AudioSource* s = NewSource(ToneClip(0.5));
    // Game time stands still at scale 0, so a cursor driven by scaled time would never reach the
    // end and the count would hit the cap.
    rt->time().SetTimeScale(0.0f);
    s->Play();
    EXPECT_EQ(FramesUntilSilent(s), 30);
}

TEST_F(AudioSourceTest, LoopingKeepsPlayingUntilStopped) {
    AudioSource* s = NewSource(ToneClip(0.1));
    s->SetLoop(true);
    s->Play();
    // 2 s, or twenty times the clip's length.
    Frames(120);
    EXPECT_TRUE(s->isPlaying());
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, OneShotsLayerWithoutCuttingAndCountAsPlaying) {
    AudioSource* s = NewSource(ToneClip(0.2));
    s->Play();
    s->PlayOneShot(ToneClip(0.5), 0.5f);
    Frames(6);
    s->PlayOneShot(ToneClip(0.1), 1.0f);
    // The cast relies on the headless runtime's default device being the null one. The literal 1
    // below is the handle of this test's only voice.
    auto& device = static_cast<engine::NullAudioDevice&>(engine::AudioSystem::Of(*rt).device());
    EXPECT_EQ(device.OneShotCount(1), 2) << "the second one-shot joins the first";
    EXPECT_GT(device.MainPosition(1), 0.09) << "and the main clip goes on";
    // The main clip ends at 0.2 s, the long one-shot at 0.5 s: the voice sounds until the last one ends.
    EXPECT_EQ(FramesUntilSilent(s), 24);
}

TEST_F(AudioSourceTest, PauseHoldsEverythingAndPlayGoesOn) {
    AudioSource* s = NewSource(ToneClip(0.5));
    s->Play();
    s->PlayOneShot(ToneClip(0.5));
    Frames(15);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(s->isPaused());
    // Far longer than the 0.25 s that remain, so a cursor that still moved during the pause would
    // reach the end here.
    Frames(100);
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(FramesUntilSilent(s), 15) << "both went on from where they were held";
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysWhenTheSourceComesAlive) {
    engine::GameObject* o = scene.CreateObject("music");
    // The object is inactive while the source is added, so the clip can be set before the source
    // comes alive. Play-on-awake is left at its default, which this test needs to be on.
    o->SetActive(false);
    auto* s = o->AddComponent<AudioSource>();
    s->SetClip(ToneClip(1.0));
    EXPECT_FALSE(s->isPlaying());
    o->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    o->SetActive(false);
    EXPECT_FALSE(s->isPlaying()) << "a disabled voice falls silent";
}

TEST_F(AudioSourceTest, TemplateVoicesStaySilentAndCopiesPlayOnTheirOwn) {
    engine::Template voiceTemplate("Voice");
    auto* original = voiceTemplate.root()->AddComponent<AudioSource>();
    original->SetPlayOnAwake(false);
    original->SetVolume(0.25f);
    original->PlayOneShot(ToneClip(1.0));
    EXPECT_FALSE(original->isPlaying()) << "a template never plays";

    auto* copy = engine::Instantiate(voiceTemplate.root(), scene)->GetComponent<AudioSource>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->volume(), 0.25f);
    copy->PlayOneShot(ToneClip(0.1));
    EXPECT_TRUE(copy->isPlaying());
    // One, not two: the template's source took no voice on the device, even though a one-shot was
    // asked of it.
    EXPECT_EQ(engine::AudioSystem::Of(*rt).VoiceCount(), 1u);
    rt->Destroy(copy->gameObject());
    // The count is read a frame after Destroy, so the voice need not be gone at once.
    Frames(1);
    EXPECT_EQ(engine::AudioSystem::Of(*rt).VoiceCount(), 0u)
        << "a destroyed voice gives its device voice back";
}

}  // namespace
