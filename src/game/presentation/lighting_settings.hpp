// Scene lighting: a shared preset (`SceneLightSettings`) and the component that holds a level scene's sky,
// ambient light and fog (`LightingAndEnvironmentSettings`). Edits are written into the render settings
// only while the component's own scene is the active one; the level builder bakes the values into the
// scene it builds, so a scene shows the lighting stored with it.
#pragma once

#include <string>

#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/render_settings.hpp"

namespace game {

/// The eight values of a scene's sky, ambient light and fog.
struct LightingValues {
    std::string skyboxMaterial;
    /// Source of ambient light: sky 0, three-colour gradient 1, flat colour 3, custom 4.
    int ambientMode = 0;
    engine::Color ambientColor{0.8f, 0.8f, 0.8f, 1};
    bool useFog = false;
    engine::Color fogColor{0.5f, 0.5f, 0.5f, 1};
    float fogDensity = 0.01f;
    float fogStartDistance = 0;
    float fogEndDistance = 300;
};

/// A shared preset, found by its name.
struct SceneLightSettings : LightingValues {
    std::string name;
};

class LightingAndEnvironmentSettings : public engine::Component, public LightingValues {
public:
    const SceneLightSettings* baseSettings = nullptr;

    /// Copies the preset into the fields, then applies them.
    void SetFromBase();
    /// Writes the eight values into `settings`, in the documented order.
    void ApplyTo(engine::RenderSettings& settings) const;

private:
    void Apply();
};

}  // namespace game
