// Lighting presets: copied from the base, applied only to the active scene, fog values kept when off.
#include "game/presentation/lighting_settings.hpp"

#include <gtest/gtest.h>

#include "content/lighting_presets.hpp"
#include "engine/game_object.hpp"
#include "support/runtime_fixture.hpp"

namespace {

// Follows a preset on its two steps: from the struct behind baseSettings into the component's own
// fields, and from those fields into a scene's render settings. SetFromBase takes the first step
// whatever scene the component is in, and the second only when that scene is the active one.
// ApplyTo repeats the second step on the settings it is given.
class LightingTest : public testing_support::RuntimeTest {};

TEST_F(LightingTest, SetFromBaseCopiesAndAppliesToTheActiveScene) {
    engine::Scene& scene = EmptyScene();
    game::SceneLightSettings preset;
    preset.skyboxMaterial = "SunsetSky";
    preset.ambientMode = 3;
    preset.ambientColor = {1, 0.5f, 0.25f, 1};
    preset.useFog = true;
    preset.fogDensity = 0.04f;
    auto* lighting = rt->CreateObject("light")->AddComponent<game::LightingAndEnvironmentSettings>();
    // The component is given a plain pointer, so the preset has to live until SetFromBase has read
    // it.
    lighting->baseSettings = &preset;
    lighting->SetFromBase();
    EXPECT_EQ(lighting->skyboxMaterial, "SunsetSky");
    EXPECT_EQ(lighting->ambientColor, preset.ambientColor);
    EXPECT_EQ(scene.renderSettings().skyboxMaterial, "SunsetSky");
    // The preset holds the mode as a bare number; 3 has to come out as Flat.
    EXPECT_EQ(scene.renderSettings().ambientMode, engine::AmbientMode::Flat);
    EXPECT_TRUE(scene.renderSettings().fog);

    // Only the component's copy changes here, not the preset. ApplyTo must read that copy, so the
    // flag goes off while the 0.04 density stays.
    lighting->useFog = false;
    lighting->ApplyTo(scene.renderSettings());
    EXPECT_FALSE(scene.renderSettings().fog);
    EXPECT_FLOAT_EQ(scene.renderSettings().fogDensity, 0.04f) << "fog values stay stored while fog is off";
}

TEST_F(LightingTest, APresetOnAnotherScenesComponentLeavesTheActiveSceneAlone) {
    engine::Scene& active = EmptyScene();
    // Built directly on the runtime, this scene does not become the active one.
    engine::Scene other(rt.get(), "Other", "other");
    game::SceneLightSettings preset;
    preset.skyboxMaterial = "NightSky";
    auto* lighting = other.CreateObject("light")->AddComponent<game::LightingAndEnvironmentSettings>();
    lighting->baseSettings = &preset;
    lighting->SetFromBase();
    EXPECT_EQ(lighting->skyboxMaterial, "NightSky");
    EXPECT_EQ(active.renderSettings().skyboxMaterial, "");
    EXPECT_EQ(other.renderSettings().skyboxMaterial, "") << "applied only while its scene is the active one";
}

}  // namespace
