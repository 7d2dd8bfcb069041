// Level list reading and writing.
#include "content/level_list.hpp"

#include "content/json_file.hpp"

#include <fstream>

namespace content {

using nlohmann::json;

bool ParseLevelList(const std::string& text, const std::string& source, LevelList& out, std::string& error) {
    json doc;
    if (!ParseJson(text, source, doc, error))
        return false;
    auto fail = [&](const std::string& where, const std::string& what) {
        error = source + ": " + where + ": " + what;
        return false;
    };
    if (!doc.is_object())
        return fail("top level", "expected an object");
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it.key() != "version" && it.key() != "loopedLevelStartIndex" && it.key() != "levels")
            return fail(it.key(), "unknown field");
    }
    if (!doc.contains("version") || !doc["version"].is_number_integer())
        return fail("version", "missing or not an integer");
    if (doc["version"].get<int>() != 1)
        return fail("version", "unsupported version " + doc["version"].dump());
    LevelList list;
    if (doc.contains("loopedLevelStartIndex")) {
        if (!doc["loopedLevelStartIndex"].is_number_integer())
            return fail("loopedLevelStartIndex", "not an integer");
        list.loopedLevelStartIndex = doc["loopedLevelStartIndex"].get<int>();
    }
    if (!doc.contains("levels") || !doc["levels"].is_array())
        return fail("levels", "missing or not an array");
    int i = 0;
    for (const auto& e : doc["levels"]) {
        const std::string where = "levels[" + std::to_string(i++) + "]";
        if (!e.is_object())
            return fail(where, "expected an object");
        game::LevelConfig c;
        for (auto it = e.begin(); it != e.end(); ++it) {
            const std::string& k = it.key();
            if (k == "scene") {
                if (!it->is_string() || it->get<std::string>().empty())
                    return fail(where + ".scene", "not a path");
                c.scene = it->get<std::string>();
            } else if (k == "generatedName") {
                if (!it->is_string())
                    return fail(where + ".generatedName", "not a string");
                c.generatedName = it->get<std::string>();
            } else if (k == "localLevelIndex") {
                if (!it->is_number_integer())
                    return fail(where + ".localLevelIndex", "not an integer");
                c.localLevelIndex = it->get<int>();
            } else {
                return fail(where + "." + k, "unknown field");
            }
        }
        if (c.scene.empty())
            return fail(where + ".scene", "missing");
        list.levels.push_back(std::move(c));
    }
    out = std::move(list);
    return true;
}

bool LoadLevelList(const std::filesystem::path& file, LevelList& out, std::string& error) {
    std::string text;
    return ReadTextFile(file, text, error) && ParseLevelList(text, file.string(), out, error);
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
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = file.string() + ": cannot be written";
        return false;
    }
    out << LevelListToJson(list);
    if (!out) {
        error = file.string() + ": write failed";
        return false;
    }
    return true;
}

}  // namespace content
