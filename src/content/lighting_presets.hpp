// The lighting presets file (assets/lighting.json): named sky, ambient and fog settings that level
// files refer to by name.
//
//   { "version": 1, "presets": [ { "name": "Meadow", "skyboxMaterial": "SoftGradient", "ambientMode": 3,
//       "ambientColor": [1, 0.96, 0.9, 1], "useFog": true, "fogColor": [0.8, 0.9, 1, 1], "fogDensity": 0.02,
//       "fogStartDistance": 14, "fogEndDistance": 40 } ] }
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "game/presentation/lighting_settings.hpp"

namespace content {

/// Reads the presets; on failure returns false with every fault in `error`, one line each, naming the
/// file and the place. Preset names are unique.
bool LoadLightingPresets(const std::filesystem::path& file, std::vector<game::SceneLightSettings>& out,
                         std::string& error);
bool ParseLightingPresets(const std::string& text, const std::string& source,
                          std::vector<game::SceneLightSettings>& out, std::string& error);

/// The preset of that name, or null.
const game::SceneLightSettings* FindPreset(const std::vector<game::SceneLightSettings>& presets,
                                           const std::string& name);

}  // namespace content
