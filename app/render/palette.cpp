// Sky looks by name and the cat kind table.
#include "app/render/palette.hpp"

#include <string>

#include "engine/render_settings.hpp"

namespace app {

SkyColors SkyFor(const engine::RenderSettings* settings) {
    SkyColors sky{{150, 206, 236, 255}, {200, 230, 240, 255}, {236, 242, 220, 255}};
    if (!settings)
        return sky;
    const std::string& name = settings->skyboxMaterial;
    if (name.find("Sunset") != std::string::npos || name.find("Warm") != std::string::npos)
        sky = {{250, 170, 140, 255}, {252, 206, 160, 255}, {255, 232, 196, 255}};
    else if (name.find("Night") != std::string::npos || name.find("Dusk") != std::string::npos)
        sky = {{48, 58, 110, 255}, {92, 96, 150, 255}, {150, 140, 170, 255}};
    // The ambient colour tints the whole sky a little, the way it tints the scene.
    const Rgba amb = Rgba::From(settings->ambientLight);
    const float t = 0.18f;
    sky.top = sky.top.Mix(amb, t);
    sky.middle = sky.middle.Mix(amb, t);
    sky.bottom = sky.bottom.Mix(amb, t);
    if (settings->fog) {
        const Rgba fog = Rgba::From(settings->fogColor);
        sky.bottom = sky.bottom.Mix(fog, 0.5f);
        sky.middle = sky.middle.Mix(fog, 0.25f);
    }
    return sky;
}

const CatKindStyle& KindStyle(int catId) {
    static const CatKindStyle kinds[] = {
        {{247, 160, 72, 255}, {255, 226, 190, 255}, KindSymbol::Circle, "ginger"},
        {{120, 128, 142, 255}, {214, 218, 226, 255}, KindSymbol::Triangle, "grey"},
        {{250, 246, 236, 255}, {255, 206, 206, 255}, KindSymbol::Square, "white"},
        {{74, 66, 72, 255}, {170, 160, 160, 255}, KindSymbol::Star, "black"},
        {{236, 140, 170, 255}, {255, 214, 226, 255}, KindSymbol::Heart, "pink"},
        {{118, 170, 222, 255}, {210, 232, 250, 255}, KindSymbol::Diamond, "blue"},
        {{196, 150, 104, 255}, {240, 216, 180, 255}, KindSymbol::Moon, "brown"},
        {{150, 196, 110, 255}, {220, 240, 200, 255}, KindSymbol::Drop, "green"},
        {{170, 130, 210, 255}, {226, 210, 244, 255}, KindSymbol::Cross, "lilac"},
        {{236, 204, 90, 255}, {252, 238, 190, 255}, KindSymbol::Hexagon, "golden"},
    };
    constexpr int n = sizeof(kinds) / sizeof(kinds[0]);
    const int index = ((catId - 1) % n + n) % n;
    return kinds[index];
}

}  // namespace app
