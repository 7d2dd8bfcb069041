// Mixer groups and exposed decibel parameters.
#include <gtest/gtest.h>

#include "engine/audio/audio_mixer.hpp"

using engine::AudioMixer;

// Sets bus levels in decibels, by parameter name or on the group itself, and reads back the linear
// gain. A level reaches the groups below it as a factor, so a group's effective gain is the
// product along its path to the master.
TEST(AudioMixerTest, ExposedParametersSetTheirBus) {
    auto mixer = AudioMixer::MakeDefault();
    float dB = 123;
    EXPECT_TRUE(mixer->GetFloat("SFXVolume", dB));
    EXPECT_EQ(dB, 0.0f);
    EXPECT_TRUE(mixer->SetFloat("MusicVolume", -6.0f));
    EXPECT_TRUE(mixer->GetFloat("MusicVolume", dB));
    EXPECT_EQ(dB, -6.0f);
    // 10^(-6/20) is about 0.501.
    EXPECT_NEAR(mixer->FindGroup("Music")->EffectiveGain(), 0.501f, 1e-3);
    EXPECT_EQ(mixer->FindGroup("SFX")->EffectiveGain(), 1.0f) << "buses are independent";

    EXPECT_FALSE(mixer->SetFloat("Nope", 0.0f));
    dB = 7;
    EXPECT_FALSE(mixer->GetFloat("Nope", dB));
    EXPECT_EQ(dB, 7.0f);
}

TEST(AudioMixerTest, LevelsMultiplyDownTheTreeAndMinus80IsSilence) {
    auto mixer = AudioMixer::MakeDefault();
    mixer->master()->SetVolumeDb(-20.0f);
    mixer->SetFloat("SFXVolume", -20.0f);
    // -20 dB is a gain of 0.1, and master times SFX gives 0.1 * 0.1 = 0.01.
    EXPECT_NEAR(mixer->FindGroup("SFX")->EffectiveGain(), 0.01f, 1e-5);
    mixer->SetFloat("SFXVolume", -80.0f);
    EXPECT_EQ(mixer->FindGroup("SFX")->EffectiveGain(), 0.0f);
    // Just above the floor the gain is still about 0.0001; the cut to exact zero comes at -80 dB.
    EXPECT_EQ(engine::DecibelsToGain(-79.9f) > 0.0f, true);
    EXPECT_EQ(engine::DecibelsToGain(-200.0f), 0.0f);
}
