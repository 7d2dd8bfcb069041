// What the game plays, heard through OpenAL Soft's loopback rendering.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/audio/openal/loopback_audio_device.hpp"
#include "support/audio_files.hpp"
#include "support/runtime_fixture.hpp"

using engine::AudioSource;
using engine::LoopbackAudioDevice;
using testing_support::AudibleFrames;
using testing_support::Peak;
using testing_support::RuntimeTest;
using testing_support::ToneClip;

namespace {

// Measures the samples the game's audio really produces. Open installs a loopback device, a source
// sends its sound through the SFX bus, Frames advances the runtime and renders, and TakeOutput
// hands over what was rendered since it was last called. Peak and AudibleFrames then turn those
// samples into a level and a length. Open must come before NewSfxVoice, which needs the mixer, and
// output of no interest is taken and dropped before a measurement.
constexpr int kRate = 48000;

class LoopbackTest : public RuntimeTest {
protected:
    // Keeps a plain pointer to the device before the system takes ownership of it. Opening again,
    // as the mono and stereo loop does, replaces the system and points both members at the new
    // pair.
    void Open(int channels) {
        std::string error;
        auto device = LoopbackAudioDevice::Open(kRate, channels, error);
        ASSERT_TRUE(device) << error;
        loopback = device.get();
        audio = &engine::AudioSystem::Install(*rt, std::move(device));
    }
    AudioSource* NewSfxVoice() {
        auto* s = scene.CreateObject("voice")->AddComponent<AudioSource>();
        s->SetPlayOnAwake(false);
        // Routed through the bus so that SFXVolume acts on the voice.
        s->SetOutputAudioMixerGroup(audio->mixer().FindGroup("SFX"));
        return s;
    }
    engine::Scene& scene = EmptyScene();
    LoopbackAudioDevice* loopback = nullptr;
    engine::AudioSystem* audio = nullptr;
};

TEST_F(LoopbackTest, MutedBusRendersSilenceAndUnmutedDoesNot) {
    for (int channels : {1, 2}) {
        Open(channels);
        AudioSource* voice = NewSfxVoice();
        audio->mixer().SetFloat("SFXVolume", -80.0f);
        voice->PlayOneShot(ToneClip(0.2), 1.0f);
        Frames(6);
        // Exact zero is a fair demand, because -80 dB gives a gain of 0 rather than a very small
        // one.
        EXPECT_EQ(Peak(loopback->TakeOutput()), 0.0f) << channels << " channels, muted";

        audio->mixer().SetFloat("SFXVolume", 0.0f);
        voice->PlayOneShot(ToneClip(0.2), 1.0f);
        Frames(6);
        const auto out = loopback->TakeOutput();
        // 48000 / 10 is 4800 samples per channel, so 4800 in mono and 9600 in stereo. It holds
        // only because the muted output was taken out above.
        EXPECT_EQ(out.size(), static_cast<std::size_t>(kRate / 10 * channels)) << "6 frames render 0.1 s";
        EXPECT_GT(Peak(out), 0.2f) << channels << " channels, unmuted";
    }
}

TEST_F(LoopbackTest, PitchTwoPlaysAClipOutInHalfTheFrames) {
    Open(1);
    AudioSource* voice = NewSfxVoice();
    int framesAt[2] = {};
    int audibleAt[2] = {};
    for (int i = 0; i < 2; ++i) {
        voice->SetPitch(i == 0 ? 1.0f : 2.0f);
        voice->PlayOneShot(ToneClip(0.5), 1.0f);
        // Drops what is left from the pass before, so the audible count covers this pass only.
        loopback->TakeOutput();
        int frames = 0;
        // The limit of 200 frames keeps a voice that never ends from hanging the test.
        while (voice->isPlaying() && frames < 200) {
            Frames(1);
            ++frames;
        }
        framesAt[i] = frames;
        audibleAt[i] = AudibleFrames(loopback->TakeOutput(), 1);
    }
    EXPECT_NEAR(framesAt[0], 30, 1);
    EXPECT_NEAR(framesAt[1], 15, 1);
    // 24000 samples at pitch 1 and 12000 at pitch 2, each give or take 960 (20 ms).
    EXPECT_NEAR(audibleAt[0], kRate / 2.0, kRate / 50.0);
    EXPECT_NEAR(audibleAt[1], kRate / 4.0, kRate / 50.0) << "half the samples sound at pitch 2";
}

TEST_F(LoopbackTest, OneShotScaleAndVolumeSetTheLevel) {
    Open(1);
    AudioSource* voice = NewSfxVoice();
    auto levelOf = [&](float volume, float scale) {
        voice->SetVolume(volume);
        voice->PlayOneShot(ToneClip(0.1), scale);
        Frames(3);
        const auto out = loopback->TakeOutput();
        // The clip lasts six frames and three have run, so six more let it end before the next
        // level is measured.
        Frames(6);
        loopback->TakeOutput();
        // Skip OpenAL's short fade-in at the start of a source.
        return Peak(out, out.size() / 2);
    };
    const float full = levelOf(1.0f, 1.0f);
    EXPECT_NEAR(full, 0.5f, 0.02f);
    // Volume and one-shot scale both multiply the tone's peak of 0.5: about 0.25 here, and 0.125
    // for the scale of 0.25 below.
    EXPECT_NEAR(levelOf(0.5f, 1.0f), full * 0.5f, 0.02f);
    EXPECT_NEAR(levelOf(1.0f, 0.25f), full * 0.25f, 0.02f);
}

TEST_F(LoopbackTest, LoopingMusicKeepsSounding) {
    Open(2);
    AudioSource* voice = NewSfxVoice();
    voice->SetClip(ToneClip(0.1));
    voice->SetLoop(true);
    voice->Play();
    Frames(60);
    const auto out = loopback->TakeOutput();
    EXPECT_TRUE(voice->isPlaying());
    // Looks only at the last 2000 samples, 1000 per channel or about 21 ms, since the first round
    // alone would satisfy a peak over the whole output.
    EXPECT_GT(Peak(out, out.size() - 2000), 0.2f) << "still sounding after a second";
    voice->Stop();
    Frames(2);
    // The frames around the stop are thrown away, and the two rendered after them must be exactly
    // silent.
    loopback->TakeOutput();
    Frames(2);
    EXPECT_EQ(Peak(loopback->TakeOutput()), 0.0f);
}

TEST_F(LoopbackTest, StreamedMusicPlaysLoopsAndEnds) {
    Open(2);
    loopback->SetBackgroundDecoding(false);  // a slice per frame, so the output is exact
    testing_support::TempDir dir;
    const auto file = dir.path() / "song.wav";
    ASSERT_TRUE(testing_support::WriteToneWav(file, 0.3, kRate, 2));
    std::string error;
    auto clip = engine::AudioClip::OpenStreamed(file, error);
    ASSERT_TRUE(clip) << error;

    AudioSource* voice = NewSfxVoice();
    voice->SetClip(clip);
    voice->SetLoop(true);
    voice->Play();
    Frames(90);  // 1.5 s: five times round
    auto out = loopback->TakeOutput();
    EXPECT_TRUE(voice->isPlaying());
    EXPECT_GT(Peak(out, out.size() - 2000), 0.2f) << "still sounding after a second and a half";
    // 67200 of the 72000 frames rendered in 1.5 s, which leaves under 0.1 s for gaps over the
    // whole run.
    EXPECT_GT(AudibleFrames(out, 2), kRate * 14 / 10) << "no gaps where the loop starts over";

    voice->Stop();
    Frames(2);
    loopback->TakeOutput();
    Frames(2);
    EXPECT_EQ(Peak(loopback->TakeOutput()), 0.0f);
    EXPECT_FALSE(voice->isPlaying());

    voice->SetLoop(false);
    voice->Play();
    // One second, well past the 0.3 s song.
    Frames(60);
    out = loopback->TakeOutput();
    EXPECT_FALSE(voice->isPlaying()) << "a stream that does not loop ends";
    // The file has the device's own rate, so its frame count compares directly with the output:
    // 14400, give or take 960.
    EXPECT_NEAR(AudibleFrames(out, 2), clip->frames(), kRate / 50.0);
}

}  // namespace
