// The OpenAL output the app installs: OpenAL when there is an output device, otherwise one warning and
// a silent null device, and the game plays on either way.
#include "engine/audio/openal/openal_output.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "support/audio_files.hpp"
#include "support/runtime_fixture.hpp"

using engine::AudioSource;
using engine::AudioSystem;
using testing_support::ToneClip;

namespace {

class OpenALOutputTest : public testing_support::RuntimeTest {};

TEST_F(OpenALOutputTest, OpensOpenALOrWarnsOnceAndRunsSilently) {
    // Tests run with OpenAL's null driver; either way the game must start and play.
    AudioSystem& audio = engine::InstallOpenALOutput(*rt);
    const bool openal = audio.device().name() == "OpenAL";
    EXPECT_EQ(logs->lines().size(), openal ? 0u : 1u);
    auto* s = EmptyScene().CreateObject("voice")->AddComponent<AudioSource>();
    s->PlayOneShot(ToneClip(0.5));
    EXPECT_TRUE(s->isPlaying());
    Frames(1);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(OpenALOutputTest, AnOutputOpenedAheadPlaysOnceInstalledAndOnlyOnce) {
    // The app opens the output while it builds the window and the game, then installs it.
    engine::OpenALOutputOpening opening;
    engine::Scene& scene = EmptyScene();
    auto* s = scene.CreateObject("voice")->AddComponent<AudioSource>();
    // The music starts on the null device before the output is in, and goes on on the output.
    auto* music = scene.CreateObject("music")->AddComponent<AudioSource>();
    music->SetClip(ToneClip(2.0));
    music->SetLoop(true);
    music->Play();
    AudioSystem& audio = opening.Install(*rt);
    EXPECT_TRUE(opening.ready());
    EXPECT_TRUE(music->isPlaying());
    const bool openal = audio.device().name() == "OpenAL";
    EXPECT_EQ(logs->lines().size(), openal ? 0u : 1u);
    s->PlayOneShot(ToneClip(0.5));
    EXPECT_TRUE(s->isPlaying());
    Frames(1);
    EXPECT_TRUE(s->isPlaying());

    // A second install has no output left to give: the game goes on silently, with a warning.
    const std::size_t before = logs->lines().size();
    EXPECT_EQ(opening.Install(*rt).device().name(), "null");
    EXPECT_EQ(logs->lines().size(), before + 1);
}

TEST_F(OpenALOutputTest, AnOutputNeverInstalledIsClosedWithItsOpening) {
    // A start-up that fails before the install (no window) must not leave the device or its thread.
    { engine::OpenALOutputOpening discarded; }
    // The next opening gets the output again and plays on it.
    engine::OpenALOutputOpening again;
    const bool openal = again.Install(*rt).device().name() == "OpenAL";
    EXPECT_EQ(logs->lines().size(), openal ? 0u : 1u);
    auto* s = EmptyScene().CreateObject("voice")->AddComponent<AudioSource>();
    s->PlayOneShot(ToneClip(0.5));
    Frames(1);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(OpenALOutputTest, AHeldOutputStopsSoundingAndGoesOnWhenLetGo) {
    // The app holds the output while its window is hidden. OpenAL mixes on its own thread in real time,
    // so the hold must stop the device itself, not only the frames.
    AudioSystem& audio = engine::InstallOpenALOutput(*rt);
    engine::Scene& scene = EmptyScene();  // one scene: a second load would destroy these voices
    auto* s = scene.CreateObject("voice")->AddComponent<AudioSource>();
    s->PlayOneShot(ToneClip(0.2));
    audio.SetSuspended(true);
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(s->isPlaying()) << "0.5 s on a held " << audio.device().name() << " output";
    auto* late = scene.CreateObject("late")->AddComponent<AudioSource>();
    late->PlayOneShot(ToneClip(0.2));
    EXPECT_FALSE(late->isPlaying()) << "an effect asked for while held is dropped";
    audio.SetSuspended(false);
    for (int i = 0; i < 500 && s->isPlaying(); ++i) {
        Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(s->isPlaying()) << "the 0.2 s sound played out once let go";
}

}  // namespace
