// Lighting presets file.
#include "content/lighting_presets.hpp"

#include "content/json_file.hpp"

#include <fstream>

namespace content {

using nlohmann::json;

namespace {

bool ReadColor(const json& v, engine::Color& out) {
    if (!v.is_array() || v.size() != 4)
        return false;
    for (const auto& c : v) {
        if (!c.is_number())
            return false;
    }
    out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v[3].get<float>()};
    return true;
}

}  // namespace

bool ParseLightingPresets(const std::string& text, const std::string& source,
                          std::vector<game::SceneLightSettings>& out, std::string& error) {
    json doc;
    if (!ParseJson(text, source, doc, error))
        return false;
    auto fail = [&](const std::string& where, const std::string& what) {
        error = source + ": " + where + ": " + what;
        return false;
    };
    if (!doc.is_object() || !doc.contains("presets") || !doc["presets"].is_array())
        return fail("presets", "missing or not an array");
    if (!doc.contains("version") || doc["version"] != 1)
        return fail("version", "missing or not 1");
    std::vector<game::SceneLightSettings> presets;
    int i = 0;
    for (const auto& p : doc["presets"]) {
        const std::string where = "presets[" + std::to_string(i++) + "]";
        if (!p.is_object())
            return fail(where, "expected an object");
        game::SceneLightSettings s;
        for (auto it = p.begin(); it != p.end(); ++it) {
            const std::string& k = it.key();
            const json& v = it.value();
            const std::string at = where + "." + k;
            if (k == "name" || k == "skyboxMaterial") {
                if (!v.is_string())
                    return fail(at, "not a string");
                (k == "name" ? s.name : s.skyboxMaterial) = v.get<std::string>();
            } else if (k == "ambientMode") {
                const int m = v.is_number_integer() ? v.get<int>() : -1;
                if (m != 0 && m != 1 && m != 3 && m != 4)
                    return fail(at, "must be 0, 1, 3 or 4");
                s.ambientMode = m;
            } else if (k == "ambientColor" || k == "fogColor") {
                if (!ReadColor(v, k == "ambientColor" ? s.ambientColor : s.fogColor))
                    return fail(at, "not a colour [r, g, b, a]");
            } else if (k == "useFog") {
                if (!v.is_boolean())
                    return fail(at, "not true or false");
                s.useFog = v.get<bool>();
            } else if (k == "fogDensity" || k == "fogStartDistance" || k == "fogEndDistance") {
                if (!v.is_number())
                    return fail(at, "not a number");
                const float f = v.get<float>();
                if (k == "fogDensity")
                    s.fogDensity = f;
                if (k == "fogStartDistance")
                    s.fogStartDistance = f;
                if (k == "fogEndDistance")
                    s.fogEndDistance = f;
            } else {
                return fail(at, "unknown field");
            }
        }
        if (s.name.empty())
            return fail(where + ".name", "missing");
        presets.push_back(std::move(s));
    }
    out = std::move(presets);
    return true;
}

bool LoadLightingPresets(const std::filesystem::path& file, std::vector<game::SceneLightSettings>& out,
                         std::string& error) {
    std::string text;
    return ReadTextFile(file, text, error) && ParseLightingPresets(text, file.string(), out, error);
}

const game::SceneLightSettings* FindPreset(const std::vector<game::SceneLightSettings>& presets,
                                           const std::string& name) {
    for (const auto& p : presets) {
        if (p.name == name)
            return &p;
    }
    return nullptr;
}

}  // namespace content
