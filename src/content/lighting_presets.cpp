// Lighting presets file: every fault of the file at once, each with its place.
#include "content/lighting_presets.hpp"

#include <fmt/format.h>

#include <map>

#include "content/json_document.hpp"
#include "content/json_field.hpp"

namespace content {

namespace {

// Turns lighting presets JSON, from a file or from text in memory, into a list of settings that
// can be searched by name. Both entry points build a JsonDocument and pass it to ReadPresets,
// which reads on past a fault so that one run reports as many as it can. Faults gather in the
// document, and its state at the end decides whether the caller gets the list or the error text.
constexpr std::size_t kMaxPresetsBytes = std::size_t{1} << 20;

// An absent colour leaves `out` at its default, and a colour with a bad component leaves it whole,
// never half overwritten.
void ReadColor(const JsonField& v, engine::Color& out) {
    if (!v.present())
        return;
    if (!v.value().is_array() || v.value().size() != 4) {
        v.Fault("must be a colour [r, g, b, a], found " + JsonField::Show(v.value()));
        return;
    }
    const auto items = v.Items();
    // All four are read before the test below, so a bad red does not keep the other three from
    // being checked.
    const auto r = items[0].Float(), g = items[1].Float(), b = items[2].Float(), a = items[3].Float();
    if (r && g && b && a)
        out = {*r, *g, *b, *a};
}

bool ReadPresets(JsonDocument& doc, std::vector<game::SceneLightSettings>& out, std::string& error) {
    std::vector<game::SceneLightSettings> presets;
    const JsonField root = doc.root();
    if (root.Fields({"version", "presets"})) {
        // A wrong version does not stop the reading; the presets below are still checked.
        if (const auto version = root["version"].Int(); version && *version != 1)
            root["version"].Fault(
                fmt::format("unsupported version {}; this build reads version 1", *version));
        std::map<std::string, std::string> names;  // name -> place of its first preset
        for (const JsonField& p : root["presets"].Items()) {
            if (!p.Fields({"name"}, {"skyboxMaterial", "ambientMode", "ambientColor", "useFog", "fogColor",
                                     "fogDensity", "fogStartDistance", "fogEndDistance"}))
                continue;
            game::SceneLightSettings s;
            if (const auto name = p["name"].String()) {
                s.name = *name;
                // emplace keeps the first entry, so with three presets of one name the second and
                // the third both point to the place of the first.
                if (s.name.empty())
                    p["name"].Fault("must not be empty");
                else if (auto [it, fresh] = names.emplace(s.name, p.place()); !fresh)
                    p["name"].Fault(fmt::format("\"{}\" is already the name of {}", s.name, it->second));
            }
            s.skyboxMaterial = p["skyboxMaterial"].String().value_or(s.skyboxMaterial);
            if (const auto mode = p["ambientMode"].Int()) {
                // A mode of 2 is refused like 5 or -1, and the default stays.
                if (*mode != 0 && *mode != 1 && *mode != 3 && *mode != 4)
                    p["ambientMode"].Fault("must be 0, 1, 3 or 4");
                else
                    s.ambientMode = *mode;
            }
            ReadColor(p["ambientColor"], s.ambientColor);
            ReadColor(p["fogColor"], s.fogColor);
            s.useFog = p["useFog"].Bool().value_or(s.useFog);
            s.fogDensity = p["fogDensity"].Float(0.0f).value_or(s.fogDensity);
            s.fogStartDistance = p["fogStartDistance"].Float().value_or(s.fogStartDistance);
            s.fogEndDistance = p["fogEndDistance"].Float().value_or(s.fogEndDistance);
            presets.push_back(std::move(s));
        }
    }
    // `out` is replaced only when the whole document is clean; otherwise the caller's old list
    // stays as it was.
    if (!doc.ok()) {
        error = doc.DescribeFaults();
        return false;
    }
    out = std::move(presets);
    return true;
}

}  // namespace

bool ParseLightingPresets(const std::string& text, const std::string& source,
                          std::vector<game::SceneLightSettings>& out, std::string& error) {
    JsonDocument doc = JsonDocument::Parse(text, source);
    return ReadPresets(doc, out, error);
}

bool LoadLightingPresets(const std::filesystem::path& file, std::vector<game::SceneLightSettings>& out,
                         std::string& error) {
    JsonDocument doc = JsonDocument::Load(file, kMaxPresetsBytes);
    return ReadPresets(doc, out, error);
}

// The match is exact. The pointer refers into `presets`, so it lasts only until that vector is
// changed or destroyed.
const game::SceneLightSettings* FindPreset(const std::vector<game::SceneLightSettings>& presets,
                                           const std::string& name) {
    for (const auto& p : presets) {
        if (p.name == name)
            return &p;
    }
    return nullptr;
}

}  // namespace content
