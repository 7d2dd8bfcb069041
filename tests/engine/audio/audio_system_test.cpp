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
    EXPECT_EQ(fresh.mixer().FindGroup("SFX"), sfx);
    s->PlayOneShot(ToneClip(0.1));
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(fresh.VoiceCount(), 1u);
}

TEST_F(AudioSystemTest, AReplacedSystemLeavesTheFrameLoop) {
    AudioSystem::Of(*rt);
    const std::size_t hooked = rt->onFrameBegin.ListenerCount();
    AudioSystem::Install(*rt, std::make_unique<engine::NullAudioDevice>());
    AudioSystem::Install(*rt, std::make_unique<engine::NullAudioDevice>());
    EXPECT_EQ(rt->onFrameBegin.ListenerCount(), hooked) << "one frame hook, the current system's";
    Frames(2);
}

}  // namespace
