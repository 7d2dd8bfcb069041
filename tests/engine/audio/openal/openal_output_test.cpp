// The OpenAL output the app installs: OpenAL when there is an output device, otherwise one warning and
// a silent null device, and the game plays on either way.
#include "engine/audio/openal/openal_output.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/audio/null_audio_device.hpp"
#include "support/audio_files.hpp"
#include "support/runtime_fixture.hpp"

using engine::AudioSource;
using engine::AudioSystem;
using testing_support::ToneClip;

namespace {

/// A silent device that counts its closings.
class WatchedDevice final : public engine::AudioDevice {
public:
    explicit WatchedDevice(int& closed) : closed_(closed) {}
    ~WatchedDevice() override { ++closed_; }

    std::string_view name() const override { return "watched"; }
    engine::VoiceHandle CreateVoice() override { return inner_.CreateVoice(); }
    void DestroyVoice(engine::VoiceHandle v) override { inner_.DestroyVoice(v); }
    void SetParams(engine::VoiceHandle v, const engine::VoiceParams& p) override { inner_.SetParams(v, p); }
    void Play(engine::VoiceHandle v, const std::shared_ptr<const engine::AudioClip>& c) override {
        inner_.Play(v, c);
    }
    void PlayOneShot(engine::VoiceHandle v, const std::shared_ptr<const engine::AudioClip>& c,
                     float scale) override {
        inner_.PlayOneShot(v, c, scale);
    }
    void Pause(engine::VoiceHandle v) override { inner_.Pause(v); }
    void Resume(engine::VoiceHandle v) override { inner_.Resume(v); }
    void Stop(engine::VoiceHandle v) override { inner_.Stop(v); }
    bool IsPlaying(engine::VoiceHandle v) const override { return inner_.IsPlaying(v); }
    bool IsPaused(engine::VoiceHandle v) const override { return inner_.IsPaused(v); }
    void Advance(double seconds) override { inner_.Advance(seconds); }
    void SetSuspended(bool suspended) override { inner_.SetSuspended(suspended); }

private:
    int& closed_;
    engine::NullAudioDevice inner_;
};

class OpenALOutputTest : public testing_support::RuntimeTest {};

TEST_F(OpenALOutputTest, WithoutAnOutputDeviceTheGameRunsSilentlyWithOneWarning) {
    const engine::AudioOutputOpener none = [](std::string& error) -> std::unique_ptr<engine::AudioDevice> {
        error = "no output device";
        return nullptr;
    };
    struct Case {
        const char* name;
        std::function<AudioSystem&(engine::Runtime&)> install;
    };
    const Case cases[] = {
        {"installed at once",
         [&](engine::Runtime& r) -> AudioSystem& { return engine::InstallOpenALOutput(r, none); }},
        {"opened ahead",
         [&](engine::Runtime& r) -> AudioSystem& {
             engine::OpenALOutputOpening opening(none);
             return opening.Install(r);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeRuntime();
        AudioSystem& audio = c.install(*rt);
        EXPECT_EQ(audio.device().name(), "null");
        ASSERT_EQ(logs->lines().size(), 1u);
        EXPECT_EQ(logs->lines()[0].text, "Audio: no output device; the game runs without sound.");
        auto* s = EmptyScene().CreateObject("voice")->AddComponent<AudioSource>();
        s->PlayOneShot(ToneClip(0.5));
        Frames(1);
        EXPECT_TRUE(s->isPlaying()) << "the game plays on, silently";
    }
}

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
    int closed = 0;
    const engine::AudioOutputOpener watched =
        [&closed](std::string&) -> std::unique_ptr<engine::AudioDevice> {
        return std::make_unique<WatchedDevice>(closed);
    };
    { engine::OpenALOutputOpening discarded(watched); }
    EXPECT_EQ(closed, 1);
    {
        engine::OpenALOutputOpening installed(watched);
        EXPECT_EQ(installed.Install(*rt).device().name(), "watched");
    }
    EXPECT_EQ(closed, 1) << "an installed output is the runtime's, open until the runtime ends";
    rt.reset();
    EXPECT_EQ(closed, 2);

    MakeRuntime();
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
