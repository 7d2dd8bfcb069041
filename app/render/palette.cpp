// Sky looks by name and the cat kind table.
#include "app/render/palette.hpp"

#include <string>

#include "engine/render_settings.hpp"

namespace app {

namespace {

struct NamedSky {
    const char* material;
    SkyColors colors;
};

// One look per sky material named in the lighting presets.
constexpr NamedSky kSkies[] = {
    {"SoftGradient", {{150, 206, 236, 255}, {200, 230, 240, 255}, {236, 242, 220, 255}}},
    {"MeadowSky", {{126, 196, 240, 255}, {186, 226, 244, 255}, {226, 244, 206, 255}}},
    {"SunsetSky", {{250, 170, 140, 255}, {252, 206, 160, 255}, {255, 232, 196, 255}}},
    {"DuskSky", {{104, 96, 160, 255}, {196, 140, 170, 255}, {250, 196, 168, 255}}},
    {"NightSky", {{56, 66, 124, 255}, {96, 104, 164, 255}, {156, 150, 190, 255}}},
};

}  // namespace

const SkyColors* KnownSky(const std::string& material) {
    for (const NamedSky& s : kSkies) {
        if (material == s.material)
            return &s.colors;
    }
    return nullptr;
}

SkyColors SkyFor(const engine::RenderSettings* settings) {
    SkyColors sky = kSkies[0].colors;
    if (!settings)
        return sky;
    if (const SkyColors* known = KnownSky(settings->skyboxMaterial))
        sky = *known;
    // The sky is not lit by the ambient light (the scene renderer tints the board); fog thickens toward
    // the horizon.
    if (settings->fog) {
        const Rgba fog = Rgba::From(settings->fogColor);
        sky.bottom = sky.bottom.Mix(fog, 0.5f);
        sky.middle = sky.middle.Mix(fog, 0.25f);
    }
    return sky;
}

const CatKindStyle& KindStyle(int catId) {
    // Lightness steps apart between kinds (not only hue), so kinds stay apart under protanopia,
    // deuteranopia and tritanopia; the app tests measure it.
    static const CatKindStyle kinds[] = {
        {{242, 134, 40, 255}, {255, 222, 186, 255}, KindSymbol::Circle, "ginger"},
        {{126, 130, 140, 255}, {206, 210, 218, 255}, KindSymbol::Triangle, "grey"},
        {{252, 248, 240, 255}, {255, 214, 214, 255}, KindSymbol::Square, "white"},
        {{62, 56, 62, 255}, {150, 140, 142, 255}, KindSymbol::Star, "black"},
        {{246, 166, 198, 255}, {255, 222, 234, 255}, KindSymbol::Heart, "pink"},
        {{58, 110, 200, 255}, {186, 208, 244, 255}, KindSymbol::Diamond, "blue"},
        {{130, 82, 48, 255}, {214, 180, 150, 255}, KindSymbol::Moon, "brown"},
        {{84, 156, 72, 255}, {204, 234, 190, 255}, KindSymbol::Drop, "green"},
        {{196, 160, 236, 255}, {236, 222, 252, 255}, KindSymbol::Cross, "lilac"},
        {{246, 218, 100, 255}, {255, 244, 204, 255}, KindSymbol::Hexagon, "golden"},
    };
    constexpr int n = sizeof(kinds) / sizeof(kinds[0]);
    static_assert(n == kKindStyleCount);
    const int index = ((catId - 1) % n + n) % n;
    return kinds[index];
}

}  // namespace app
