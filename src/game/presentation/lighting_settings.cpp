// Lighting presets applied to render settings.
#include "game/presentation/lighting_settings.hpp"

#include "engine/game_object.hpp"
#include "engine/runtime.hpp"

namespace game {

// Copies the preset's values over the component's own and writes them into its scene's render
// settings, provided that scene is the active one. Without a preset the present values are applied
// as they stand. ApplyTo makes no such check and writes to whatever settings it is given.
void LightingAndEnvironmentSettings::SetFromBase() {
    // The cast assigns only the LightingValues part, so the preset's name stays behind.
    if (baseSettings)
        static_cast<LightingValues&>(*this) = *baseSettings;
    Apply();
}

void LightingAndEnvironmentSettings::Apply() {
    engine::Scene* own = gameObject() ? gameObject()->scene() : nullptr;
    engine::Runtime* rt = engine::Runtime::Current();
    if (!own || !rt || rt->scenes().GetActiveScene() != own)
        return;
    ApplyTo(own->renderSettings());
}

void LightingAndEnvironmentSettings::ApplyTo(engine::RenderSettings& s) const {
    s.skyboxMaterial = skyboxMaterial;
    s.ambientMode = static_cast<engine::AmbientMode>(ambientMode);
    s.ambientLight = ambientColor;
    s.fog = useFog;
    s.fogColor = fogColor;
    s.fogDensity = fogDensity;
    s.fogStartDistance = fogStartDistance;
    s.fogEndDistance = fogEndDistance;
}

}  // namespace game
