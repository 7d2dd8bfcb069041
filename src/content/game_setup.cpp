// The start-up scene and the level scene registry.
#include "content/game_setup.hpp"

#include "content/level_list.hpp"
#include "engine/log.hpp"
#include "game/flow/app_manager.hpp"
#include "game/flow/level_controller.hpp"

namespace content {

namespace {

bool IsLevelPath(const std::string& path) {
    return path.size() > 5 && path.compare(path.size() - 5, 5, ".json") == 0;
}

}  // namespace

bool BuildStartupScene(engine::Scene& scene, const GameSetupOptions& options, std::string& /*error*/) {
    engine::GameObject* systems = scene.CreateObject("LevelController");
    auto* levels = systems->AddComponent<game::LevelController>();
    LevelList list;
    std::string listError;
    if (LoadLevelList(options.assetsDir / options.levelList, list, listError)) {
        levels->loopedLevelStartIndex = list.loopedLevelStartIndex;
        levels->levelConfigs = std::move(list.levels);
    } else {
        // The game still starts; the level controller reports that it has nothing to load.
        engine::log::Error("Level list: " + listError);
    }
    // A child of the level controller, so it stays with it across scene loads (the M key works everywhere).
    scene.CreateObject("AppManager", systems->transform())->AddComponent<game::AppManager>();
    return true;
}

bool BuildLevelSceneFromFile(engine::Scene& scene, const GameSetupOptions& options, const std::string& path,
                             std::string& error) {
    const auto file = options.assetsDir / path;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = file.string() + ": no such level file";
        return false;
    }
    scene.CreateObject("Level");
    return true;
}

void InstallGame(engine::Runtime& runtime, const GameSetupOptions& options) {
    auto& scenes = runtime.scenes();
    scenes.Register(kStartupScene, kStartupScene, [options](engine::Scene& s, std::string& error) {
        return BuildStartupScene(s, options, error);
    });
    scenes.SetPathResolver([options](const std::string& path) -> std::optional<engine::SceneBuilder> {
        if (!IsLevelPath(path))
            return std::nullopt;
        return engine::SceneBuilder([options, path](engine::Scene& s, std::string& error) {
            return BuildLevelSceneFromFile(s, options, path, error);
        });
    });
}

bool StartGame(engine::Runtime& runtime, const GameSetupOptions& options) {
    InstallGame(runtime, options);
    return runtime.scenes().LoadSceneNow(kStartupScene);
}

}  // namespace content
