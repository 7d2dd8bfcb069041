// Lighting presets: any text is refused with faults naming the file, or read as presets whose names
// are unique and whose ambient modes are the known ones.
#include <set>

#include "content/lighting_presets.hpp"
#include "fuzz_targets.hpp"

namespace catnap_fuzz {

std::string FuzzLightingPresets(std::string_view input) {
    std::vector<game::SceneLightSettings> presets;
    std::string error;
    if (!content::ParseLightingPresets(std::string(input), "lighting.json", presets, error)) {
        if (error.rfind("lighting.json: ", 0) != 0)
            return "a fault without its file: " + error;
        return {};
    }
    std::set<std::string> names;
    for (const auto& p : presets) {
        if (p.name.empty() || !names.insert(p.name).second)
            return "an accepted preset with an empty or repeated name: \"" + p.name + "\"";
        if (p.ambientMode != 0 && p.ambientMode != 1 && p.ambientMode != 3 && p.ambientMode != 4)
            return "an accepted preset with ambient mode " + std::to_string(p.ambientMode);
    }
    return {};
}

}  // namespace catnap_fuzz
