// The OpenAL output the app installs: OpenAL when there is an output device, otherwise one warning and
// a silent null device, and the game plays on either way.
#include "engine/audio/openal/openal_output.hpp"

#include <gtest/gtest.h>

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

}  // namespace
