// The start-up scene and the level scene registry.
#include "content/game_setup.hpp"

#include <fmt/format.h>

#include "content/audio_catalogue.hpp"
#include "content/level_file.hpp"
#include "content/level_list.hpp"
#include "content/level_prefetch.hpp"
#include "content/level_scene_builder.hpp"
#include "content/level_snapshot.hpp"
#include "content/lighting_presets.hpp"
#include "content/snapshot_keeper.hpp"
#include "content/template_keeper.hpp"
#include "engine/debug_panel.hpp"
#include "engine/game_object.hpp"
#include "engine/log.hpp"
#include "engine/object_store.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text_label.hpp"
#include "game/board/map_controller.hpp"
#include "game/devtools/test_benches.hpp"
#include "game/flow/app_manager.hpp"
#include "game/flow/game_controller.hpp"
#include "game/flow/level_controller.hpp"
#include "game/presentation/flying_text_ui.hpp"
#include "game/presentation/fx_controller.hpp"
#include "game/rules/cat_and_box_matcher.hpp"
#include "game/services/olvane_sdk_tracking.hpp"
#include "game/services/stand_in_advert.hpp"

namespace content {

namespace {

/// The effects controller with its floating-text template and the canvas the texts fly on.
void CreateEffects(engine::Scene& scene) {
    engine::GameObject* fxObject = scene.CreateObject("FxController");
    engine::GameObject* canvas = scene.CreateObject("FxCanvas", fxObject->transform());
    canvas->AddComponent<engine::RectTransform>()->SetAnchors({0, 0}, {1, 1});
    auto* fxCanvas = canvas->AddComponent<engine::Canvas>();
    fxCanvas->sortingOrder = 10;
    fxCanvas->referenceResolution = engine::Vec2(1080, 1920);  // as the levels' interface

    auto text = std::make_shared<engine::Template>("FlyingText");
    auto* fly = text->root()->AddComponent<game::FlyingTextUI>();
    fly->rect = text->root()->AddComponent<engine::RectTransform>();
    fly->rect->SetSizeDelta({900, 140});
    fly->textMesh = text->root()->AddComponent<engine::TextLabel>();
    fly->textMesh->fontSize = 72;
    fly->textMesh->color = engine::Color::FromBytes(255, 255, 255);
    fly->textMesh->raycastTarget = false;

    auto* fx = fxObject->AddComponent<game::FxController>();
    fx->flyingTextPoolParent = canvas->transform();
    fx->flyingTextTemplate = text.get();
    fxObject->AddComponent<TemplateKeeper>()->value = text;
}

bool IsLevelPath(const std::string& path, const GameSetupOptions& options) {
    if (!options.extraLevelPath.empty() && path == options.extraLevelPath)
        return true;
    return path.size() > 5 && path.compare(path.size() - 5, 5, ".json") == 0;
}

}  // namespace

bool BuildStartupScene(engine::Scene& scene, const GameSetupOptions& options, std::string& /*error*/) {
    engine::GameObject* systems = scene.CreateObject("LevelController");
    auto* levels = systems->AddComponent<game::LevelController>();
    LevelList list;
    std::string listError;
    const std::filesystem::path listFile = options.assetsDir / options.levelList;
    if (LoadLevelList(listFile, list, listError) && list.levels.empty())
        listError = listFile.string() + ": levels: the list is empty";
    if (listError.empty()) {
        levels->loopedLevelStartIndex = list.loopedLevelStartIndex;
        levels->levelConfigs = std::move(list.levels);
    } else if (LevelList found = LevelListOfFolder(options.assetsDir,
                                                   std::filesystem::path(options.levelList).parent_path());
               !found.levels.empty()) {
        // A damaged list does not end the game: the level files beside it are played in the order the
        // level builder lists them, which is the order of the shipped list, so the stored level number
        // still names the level it did. Nothing of the player's progress changes.
        engine::log::Error("Level list: " + listError);
        engine::log::Warning(fmt::format("Playing the {} level files in {} in file-name order instead.",
                                         found.levels.size(), listFile.parent_path().string()));
        levels->loopedLevelStartIndex = found.loopedLevelStartIndex;
        levels->levelConfigs = std::move(found.levels);
    } else {
        // The game still starts; the level controller reports that it has nothing to load.
        engine::log::Error("Level list: " + listError);
    }
    // Children of the level controller stay with it across scene loads, so their keys work everywhere.
    scene.CreateObject("AppManager", systems->transform())->AddComponent<game::AppManager>();
    scene.CreateObject("OlvaneTemplateTest", systems->transform())->AddComponent<game::OlvaneTemplateTest>();

    CreateAudioSystems(scene, options.assetsDir, options.sounds);
    CreateEffects(scene);
    game::RegisterDebugPanelActions();
    scene.runtime()->Service<engine::DebugPanel>().Add("Stand-in advert",
                                                       [] { game::services::PlayStandInAdvert(); });
    return true;
}

bool BuildLevelSceneFromFile(engine::Scene& scene, const GameSetupOptions& options, const std::string& path,
                             std::string& error, const std::shared_ptr<const Presets>& presets,
                             std::shared_ptr<SnapshotFile> snapshots, LevelPrefetch* prefetch) {
    // A broken level is reported with every fault; nothing of the player's progress changes.
    const std::filesystem::path levelFile = options.assetsDir / path;
    const PreparedLevel prepared = prefetch ? prefetch->Take(levelFile) : PrepareLevelFile(levelFile);
    const LevelParseResult& parsed = prepared.parsed;
    if (!parsed.ok()) {
        error = parsed.DescribeErrors();
        return false;
    }
    const LevelData& original = *parsed.level;
    SnapshotKeeper* keeper = nullptr;
    LevelData board = original;
    // The stored level number, and the snapshot kept for it, belong to a level of the list; a file
    // played as it is must not take them for its own.
    const bool listed = options.extraLevelPath.empty() || path != options.extraLevelPath;
    if (!options.dataDir.empty() && listed) {
        if (!snapshots) {
            snapshots = std::make_shared<SnapshotFile>(options.dataDir / kSnapshotFile,
                                                       options.afterSnapshotWrite, options.snapshotSaves);
        }
        if (const std::string lost = snapshots->TakeError(); !lost.empty())
            engine::log::Warning("Level snapshot not saved: " + lost);
        const std::filesystem::path& file = snapshots->path();
        const int number = game::AppManager::Level();
        const std::string& fingerprint = prepared.fingerprint;
        bool restored = false;
        std::optional<std::int32_t> restoredMoves;
        // What this run handed over last is what the file holds, or will once the writer is done (a
        // save of the level before may still be on its way to the disk): neither a wait nor a read.
        // Only a run's first level reads the file.
        SnapshotReadResult read;
        if (const std::optional<std::string>& latest = snapshots->Latest()) {
            if (!latest->empty())
                read = ReadSnapshotText(*latest, file);
        } else {
            read = ReadSnapshot(file);
        }
        if (read.found) {
            if (!read.snapshot) {
                engine::log::Warning("Level snapshot: " + read.error + "; the level starts fresh.");
                snapshots->Discard();
            } else if (read.snapshot->levelNumber != number || read.snapshot->scene != path) {
                snapshots->Discard();  // another level: the player has moved on
            } else if (read.snapshot->levelFingerprint != fingerprint) {
                engine::log::Warning("Level snapshot " + file.string() + " was saved for an older " + path +
                                     "; the level starts fresh.");
                snapshots->Discard();
            } else if (const LevelData& saved = read.snapshot->board;
                       saved.columns != original.columns || saved.rows != original.rows) {
                // Only a damaged or hand-made file gets here: the board is built on the level's cells.
                engine::log::Warning(fmt::format(
                    "Level snapshot {}: its board is {} x {}, but {} is {} x {}; the level starts fresh.",
                    file.string(), saved.columns, saved.rows, path, original.columns, original.rows));
                snapshots->Discard();
            } else {
                // The board as it was left; everything else (lighting, hints, intro) from the level file.
                // A tutorial is not replayed halfway through.
                board = original;
                board.cats = read.snapshot->board.cats;
                board.boxes = read.snapshot->board.boxes;
                board.blocked = read.snapshot->board.blocked;
                board.tutorial = false;
                restored = true;
                restoredMoves = read.snapshot->moves;
                engine::log::Info("Level " + std::to_string(number) + " continues from where it was left.");
            }
        }
        const BuiltLevel built = BuildLevelScene(scene, board, presets.get());
        if (restored && built.matcher && built.game) {
            if (restoredMoves)
                built.matcher->ContinueClickCount(*restoredMoves);
            else
                built.game->recordsMoves = false;
        }
        engine::GameObject* object = scene.CreateObject("LevelSnapshot");
        keeper = object->AddComponent<SnapshotKeeper>();
        keeper->snapshots = snapshots;
        keeper->level = original;
        keeper->levelNumber = number;
        keeper->scene = path;
        keeper->levelFingerprint = fingerprint;
        keeper->shuffleAtStart = restored && !(options.provesSolvable && options.provesSolvable(board));
        keeper->game = built.game;
        keeper->board = built.board;
        keeper->matcher = built.matcher;
    } else {
        const BuiltLevel built = BuildLevelScene(scene, board, presets.get());
        if (!listed && built.game)
            built.game->storesProgress = false;
    }
    return true;
}

void InstallGame(engine::Runtime& runtime, const GameSetupOptions& options) {
    auto& scenes = runtime.scenes();
    auto presets = std::make_shared<Presets>();
    std::string presetError;
    if (!LoadLightingPresets(options.assetsDir / "lighting.json", *presets, presetError)) {
        engine::log::Warning("Lighting presets: " + presetError + "; levels use the default lighting.");
    }
    scenes.Register(kStartupScene, kStartupScene, [options](engine::Scene& s, std::string& error) {
        return BuildStartupScene(s, options, error);
    });
    // One snapshot file for every level scene, so each save is in order with the ones before it.
    std::shared_ptr<SnapshotFile> snapshots;
    if (!options.dataDir.empty()) {
        snapshots = std::make_shared<SnapshotFile>(options.dataDir / kSnapshotFile,
                                                   options.afterSnapshotWrite, options.snapshotSaves);
    }
    // The next level's file is read while the success panel of the one before shows.
    auto prefetch = std::make_shared<LevelPrefetch>(options.levelReads);
    scenes.SetPathResolver([options, presets, snapshots,
                            prefetch](const std::string& path) -> std::optional<engine::SceneBuilder> {
        if (!IsLevelPath(path, options))
            return std::nullopt;
        return engine::SceneBuilder(
            [options, path, presets, snapshots, prefetch](engine::Scene& s, std::string& error) {
                return BuildLevelSceneFromFile(s, options, path, error, presets, snapshots, prefetch.get());
            });
    });
    scenes.SetPathPreparer([options, prefetch](const std::string& path) {
        if (IsLevelPath(path, options))
            prefetch->Prefetch(options.assetsDir / path);
    });
}

bool StartGame(engine::Runtime& runtime, const GameSetupOptions& options) {
    InstallGame(runtime, options);
    if (!options.dataDir.empty()) {
        runtime.Service<game::OlvaneSDK::TrackingSink>().SetFile(options.dataDir / kAnalyticsFile);
    }
    return runtime.scenes().LoadSceneNow(kStartupScene);
}

}  // namespace content
