// The level list file (assets/levels/levels.json): the level files in play order and the loop start
// index. The start-up scene fills the level controller from it; the level builder writes it.
//
//   { "version": 1, "loopedLevelStartIndex": 8,
//     "levels": [ { "scene": "levels/level_001.json", "generatedName": "N. 1 || level_001",
//                   "localLevelIndex": 1 }, ... ] }
//
// Scene paths are relative to the assets folder.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "game/flow/level_config.hpp"

namespace content {

struct LevelList {
    int loopedLevelStartIndex = 8;
    std::vector<game::LevelConfig> levels;
};

/// Reads a level list; on failure returns false and fills `error` with every fault, one line each
/// ("levels.json: levels[3].scene: must be a string, found 7").
bool LoadLevelList(const std::filesystem::path& file, LevelList& out, std::string& error);
bool ParseLevelList(const std::string& text, const std::string& source, LevelList& out, std::string& error);
std::string LevelListToJson(const LevelList& list);
/// Writes the list atomically: a killed or failed write leaves the old list whole.
bool WriteLevelList(const std::filesystem::path& file, const LevelList& list, std::string& error);

}  // namespace content
