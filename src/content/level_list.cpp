// Level list reading (every fault of the file at once) and atomic writing.
#include "content/level_list.hpp"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "content/json_document.hpp"
#include "content/json_field.hpp"
#include "engine/atomic_file_writer.hpp"

namespace content {

using nlohmann::json;

namespace {

// levels.json lists a few hundred short entries.
constexpr std::size_t kMaxLevelListBytes = std::size_t{1} << 20;

bool ReadLevelList(JsonDocument& doc, LevelList& out, std::string& error) {
    LevelList list;
    const JsonField root = doc.root();
    if (root.Fields({"version", "levels"}, {"loopedLevelStartIndex"})) {
        if (const auto version = root["version"].Int(); version && *version != 1)
            root["version"].Fault(
                fmt::format("unsupported version {}; this build reads version 1", *version));
        list.loopedLevelStartIndex =
            root["loopedLevelStartIndex"].Int(0).value_or(list.loopedLevelStartIndex);
        for (const JsonField& e : root["levels"].Items()) {
            if (!e.Fields({"scene"}, {"generatedName", "localLevelIndex"}))
                continue;
            game::LevelConfig c;
            c.scene = e["scene"].RelativePath().value_or("");
            // Anything else would be taken for a scene of the program's own: "Startup" reloaded the
            // start-up scene every frame.
            if (const std::string& s = c.scene; !s.empty() && (s.size() <= 5 || !s.ends_with(".json")))
                e["scene"].Fault(fmt::format("must name a level file (a .json file), found \"{}\"", s));
            c.generatedName = e["generatedName"].String().value_or("");
            c.localLevelIndex = e["localLevelIndex"].Int(0).value_or(0);
            list.levels.push_back(std::move(c));
        }
    }
    if (!doc.ok()) {
        error = doc.DescribeFaults();
        return false;
    }
    out = std::move(list);
    return true;
}

}  // namespace

bool ParseLevelList(const std::string& text, const std::string& source, LevelList& out, std::string& error) {
    JsonDocument doc = JsonDocument::Parse(text, source);
    return ReadLevelList(doc, out, error);
}

bool LoadLevelList(const std::filesystem::path& file, LevelList& out, std::string& error) {
    JsonDocument doc = JsonDocument::Load(file, kMaxLevelListBytes);
    return ReadLevelList(doc, out, error);
}

std::string LevelListToJson(const LevelList& list) {
    std::string s =
        "{\n  \"version\": 1,\n  \"loopedLevelStartIndex\": " + std::to_string(list.loopedLevelStartIndex) +
        ",\n  \"levels\": [\n";
    for (std::size_t i = 0; i < list.levels.size(); ++i) {
        const auto& c = list.levels[i];
        json e = {
            {"scene", c.scene}, {"generatedName", c.generatedName}, {"localLevelIndex", c.localLevelIndex}};
        s += "    " + e.dump() + (i + 1 < list.levels.size() ? ",\n" : "\n");
    }
    s += "  ]\n}\n";
    return s;
}

bool WriteLevelList(const std::filesystem::path& file, const LevelList& list, std::string& error) {
    error = engine::WriteFileAtomically(file, LevelListToJson(list));
    return error.empty();
}

}  // namespace content
