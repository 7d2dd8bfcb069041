// Lighting presets file: the shipped presets load, and a wrong value names its place.
#include "content/lighting_presets.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(LightingPresetsTest, ShippedPresetsLoadAndErrorsNameThePlace) {
    std::vector<game::SceneLightSettings> presets;
    std::string error;
    ASSERT_TRUE(
        content::LoadLightingPresets(std::string(CATNAP_TEST_ASSETS_DIR) + "/lighting.json", presets, error))
        << error;
    ASSERT_NE(content::FindPreset(presets, "Default"), nullptr);
    EXPECT_FALSE(content::ParseLightingPresets(
        R"({"version": 1, "presets": [{"name": "X", "ambientMode": 2}]})", "lighting.json", presets, error));
    EXPECT_EQ(error, "lighting.json: presets[0].ambientMode: must be 0, 1, 3 or 4");
}

}  // namespace
