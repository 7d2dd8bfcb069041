// Level list reading (every fault of the file at once), atomic writing, and the level files of a folder
// in the order a list names them.
#include "content/level_list.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <string_view>

#include <nlohmann/json.hpp>

#include "content/json_document.hpp"
#include "content/json_field.hpp"
#include "engine/atomic_file_writer.hpp"
#include "game/flow/level_controller.hpp"

namespace content {

using nlohmann::json;

namespace {

// levels.json lists a few hundred short entries.
constexpr std::size_t kMaxLevelListBytes = std::size_t{1} << 20;

/// File names in the order they are counted: "level_999" before "level_1000", which the order of the
/// text alone puts after "level_100". Runs of digits compare by their value; equal names by their text.
bool CountingOrder(const std::string& a, const std::string& b) {
    // Tests the ASCII range directly, so a name with bytes above 0x7F is handled too; std::isdigit
    // must not be given a negative char.
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        // A digit against a non-digit is settled here as well, by character. Only when both names
        // stand at a digit are whole runs compared, so both runs below hold at least one digit.
        if (!digit(a[i]) || !digit(b[j])) {
            if (a[i] != b[j])
                return a[i] < b[j];
            ++i, ++j;
            continue;
        }
        std::size_t ei = i, ej = j;
        while (ei < a.size() && digit(a[ei]))
            ++ei;
        while (ej < b.size() && digit(b[ej]))
            ++ej;
        std::string_view x(a.data() + i, ei - i), y(b.data() + j, ej - j);
        // For a run of zeros find_first_not_of gives npos, and std::min turns that into the run's
        // length: "000" becomes empty, which sorts as the smallest value. "007" becomes "7".
        x.remove_prefix(std::min(x.find_first_not_of('0'), x.size()));
        y.remove_prefix(std::min(y.find_first_not_of('0'), y.size()));
        // Without leading zeros the longer run is the larger number, so "999" (3 digits) comes
        // before "1000" (4). Nothing is converted to an integer, so a run of any length cannot
        // overflow.
        if (x.size() != y.size())
            return x.size() < y.size();
        if (x != y)
            return x < y;
        i = ei, j = ej;
    }
    // One name has run out while the other goes on: the one that ended comes first.
    if ((i < a.size()) != (j < b.size()))
        return j < b.size();
    // Reached by names that differ at most in leading zeros, such as "level_01" and "level_1". The
    // text puts "level_01" first, so only identical names count as equal and the sorted order is
    // fixed.
    return a < b;
}

// Shared by ParseLevelList and LoadLevelList. Entries are gathered in a local list and moved to
// `out` only when the document has no fault, so a failed read leaves the caller's list as it was.
bool ReadLevelList(JsonDocument& doc, LevelList& out, std::string& error) {
    LevelList list;
    const JsonField root = doc.root();
    if (root.Fields({"version", "levels"}, {"loopedLevelStartIndex"})) {
        if (const auto version = root["version"].Int(); version && *version != 1)
            root["version"].Fault(
                fmt::format("unsupported version {}; this build reads version 1", *version));
        // Without an index in the file the default of LevelList, 8, stays.
        list.loopedLevelStartIndex =
            root["loopedLevelStartIndex"].Int(0).value_or(list.loopedLevelStartIndex);
        // An entry with the wrong fields is skipped, not the end of the loop, so the entries after
        // it are still checked.
        for (const JsonField& e : root["levels"].Items()) {
            if (!e.Fields({"scene"}, {"generatedName", "localLevelIndex"}))
                continue;
            game::LevelConfig c;
            // A path that gives no value becomes empty and is left out of the name check below.
            // That check wants more than the five characters of ".json": "a.json" passes, ".json"
            // alone does not.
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

// The outer object is written by hand to keep one level per line; strings go through dump(), which
// quotes and escapes them.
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

// `error` is overwritten on success too, with the empty string that means the write worked.
bool WriteLevelList(const std::filesystem::path& file, const LevelList& list, std::string& error) {
    error = engine::WriteFileAtomically(file, LevelListToJson(list));
    return error.empty();
}

std::vector<std::string> LevelFilesIn(const std::filesystem::path& dir) {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    std::error_code ec;
    // The error_code forms do not throw on file system errors: a folder that cannot be opened
    // gives an empty result, and a failure midway ends the loop with the files found so far.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        // Kept apart from `ec`, so a file whose type cannot be read is left out without ending the
        // loop.
        std::error_code typeError;
        if (p.extension() == ".json" && p.filename() != "levels.json" && it->is_regular_file(typeError))
            files.push_back(p.string());
    }
    // A directory is listed in no particular order, so the play order comes from this sort alone.
    std::sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) {
        return CountingOrder(fs::path(a).filename().string(), fs::path(b).filename().string());
    });
    return files;
}

LevelList LevelListOfFolder(const std::filesystem::path& assetsDir, const std::filesystem::path& folder) {
    LevelList list;
    // The folder is searched under the assets folder, but the scene is stored relative to it with
    // forward slashes: "levels/level_001.json".
    for (const std::string& file : LevelFilesIn(assetsDir / folder))
        list.levels.emplace_back((folder / std::filesystem::path(file).filename()).generic_string());
    // The index must name an existing level: with 8 levels, 8 is past the end and becomes 0; with
    // 9 it stays, naming the last.
    if (list.loopedLevelStartIndex >= static_cast<int>(list.levels.size()))
        list.loopedLevelStartIndex = 0;
    game::LevelController::ValidateConfigs(list.levels, 0);
    return list;
}

}  // namespace content
