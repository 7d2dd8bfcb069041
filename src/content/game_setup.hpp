// Wires the game's scenes into a runtime: the start-up scene with the persistent systems, and the level
// scenes, which are built from level files on demand (a level's path, such as "levels/level_001.json",
// names its scene).
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "content/level_data.hpp"
#include "content/level_prefetch.hpp"
#include "content/snapshot_file.hpp"
#include "engine/runtime.hpp"
#include "game/presentation/lighting_settings.hpp"

namespace content {

class SoundCatalogueLoad;

struct GameSetupOptions {
    /// Folder holding levels/, audio/ and the other game data.
    std::filesystem::path assetsDir = CATNAP_ASSETS_DIR;
    /// The level list, relative to the assets folder.
    std::string levelList = "levels/levels.json";
    /// A level file loaded by this exact path whatever its name ends in (`catnap-sim --level` takes
    /// any file); every other level path must end in ".json". Empty: none. It is played outside the
    /// level list: its win stores no level number and no record, and it neither keeps a level snapshot
    /// nor drops the stored level's.
    std::string extraLevelPath;
    /// The player's data folder; when set, reports are appended to analytics.jsonl there, and the level
    /// snapshot (level_snapshot.json) is kept there so a level survives quitting.
    std::filesystem::path dataDir;
    /// Whether a board restored from a snapshot is proven solvable without a shuffle (the solver, given
    /// by the program; the content layer cannot prove it). Unset or false: the restored board is
    /// shuffled by the game's own rule when the level starts.
    std::function<bool(const LevelData&)> provesSolvable;
    /// How the level snapshot is written: on a writer thread where the platform has threads, so the
    /// frame that finishes a move never waits for the disk.
    engine::SnapshotWriter::Mode snapshotSaves = engine::SnapshotWriter::kDefaultMode;
    /// Called after each write or removal of the level snapshot (the browser copies the data folder on).
    std::function<void()> afterSnapshotWrite;
    /// How the next level's file is read ahead: on a worker thread where the platform has threads.
    LevelPrefetch::Mode levelReads = LevelPrefetch::kDefaultMode;
    /// The sound and music catalogues of `assetsDir`/audio, when the program reads them ahead (the
    /// start-up scene takes them when they are there: CreateAudioSystems).
    std::shared_ptr<SoundCatalogueLoad> sounds;
};

/// The analytics file in the player's data folder.
inline constexpr const char* kAnalyticsFile = "analytics.jsonl";

/// Name of the scene that holds the persistent systems and starts the game.
inline constexpr const char* kStartupScene = "Startup";

/// Registers the start-up scene and the level scenes with the runtime's scene manager.
void InstallGame(engine::Runtime& runtime, const GameSetupOptions& options = {});

/// Installs the game and loads the start-up scene; the stored level loads at the end of the next frame.
bool StartGame(engine::Runtime& runtime, const GameSetupOptions& options = {});

/// Fills a scene with the persistent systems.
bool BuildStartupScene(engine::Scene& scene, const GameSetupOptions& options, std::string& error);

using Presets = std::vector<game::SceneLightSettings>;

/// Fills a scene from the level file at `path` (relative to the assets folder). `snapshots` is the level
/// snapshot file the level scenes share; without it (and with a data folder) the scene gets its own.
/// With `prefetch`, a read-ahead of the file is taken from it instead of reading the file now.
bool BuildLevelSceneFromFile(engine::Scene& scene, const GameSetupOptions& options, const std::string& path,
                             std::string& error, const std::shared_ptr<const Presets>& presets = nullptr,
                             std::shared_ptr<SnapshotFile> snapshots = nullptr,
                             LevelPrefetch* prefetch = nullptr);

}  // namespace content
