// The level list: any text is refused with faults naming the file, or read as a list that writes
// (LevelListToJson) and reads back the same.
#include "content/level_list.hpp"
#include "fuzz_targets.hpp"

namespace catnap_fuzz {

std::string FuzzLevelList(std::string_view input) {
    content::LevelList first;
    std::string error;
    if (!content::ParseLevelList(std::string(input), "levels.json", first, error)) {
        if (error.rfind("levels.json: ", 0) != 0)
            return "a fault without its file: " + error;
        return {};
    }
    const std::string text = content::LevelListToJson(first);
    content::LevelList second;
    if (!content::ParseLevelList(text, "written.json", second, error))
        return "an accepted list was written as a file that is refused: " + error + "\n" + text;
    bool same = first.loopedLevelStartIndex == second.loopedLevelStartIndex &&
                first.levels.size() == second.levels.size();
    for (std::size_t i = 0; same && i < first.levels.size(); ++i) {
        same = first.levels[i].scene == second.levels[i].scene &&
               first.levels[i].generatedName == second.levels[i].generatedName &&
               first.levels[i].localLevelIndex == second.levels[i].localLevelIndex;
    }
    if (!same || content::LevelListToJson(second) != text)
        return "an accepted list read back differently:\n" + text;
    return {};
}

}  // namespace catnap_fuzz
