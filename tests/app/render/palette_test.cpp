// The app knows a look for every sky the lighting presets name, and the kind table wraps.
#include "app/render/palette.hpp"

#include <gtest/gtest.h>

#include "app/app_options.hpp"
#include "content/lighting_presets.hpp"
#include "engine/render_settings.hpp"

namespace {

TEST(PaletteTest, EverySkyOfTheShippedPresetsIsKnown) {
    std::vector<game::SceneLightSettings> presets;
    std::string error;
    ASSERT_TRUE(content::LoadLightingPresets(app::DefaultAssetsDir() / "lighting.json", presets, error))
        << error;
    ASSERT_FALSE(presets.empty());
    for (const auto& p : presets) {
        SCOPED_TRACE(p.name);
        ASSERT_NE(app::KnownSky(p.skyboxMaterial), nullptr) << "sky '" << p.skyboxMaterial << "' unknown";
        // The preset's own sky, not the default one (unless it is the default).
        engine::RenderSettings s;
        s.skyboxMaterial = p.skyboxMaterial;
        const app::SkyColors sky = app::SkyFor(&s), known = *app::KnownSky(p.skyboxMaterial);
        EXPECT_EQ(sky.top.r, known.top.r);
        EXPECT_EQ(sky.top.b, known.top.b);
    }
    EXPECT_EQ(app::KnownSky("NoSuchSky"), nullptr);
}

TEST(PaletteTest, KindIdsWrapAroundTheTable) {
    EXPECT_EQ(&app::KindStyle(1), &app::KindStyle(1 + app::kKindStyleCount));
    EXPECT_EQ(&app::KindStyle(0), &app::KindStyle(app::kKindStyleCount));
    EXPECT_EQ(&app::KindStyle(-1), &app::KindStyle(app::kKindStyleCount - 1));
}

}  // namespace
