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

/// The level files of a folder in play order: every regular .json file but levels.json, by file name in
/// counting order ("level_999" before "level_1000"). The order `catnap-levels list` writes them in.
std::vector<std::string> LevelFilesIn(const std::filesystem::path& dir);
/// The list `catnap-levels list --loop-start 8` writes for the level files of `folder` (relative to the
/// assets folder), labelled; the loop starts at 0 when there are 8 levels or fewer. The start-up plays it
/// when the level list itself cannot be read.
LevelList LevelListOfFolder(const std::filesystem::path& assetsDir, const std::filesystem::path& folder);

}  // namespace content
