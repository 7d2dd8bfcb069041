// Level data to scene objects: the level-wide objects here, the rest from the small builders.
#include "content/level_scene_builder.hpp"

#include "content/level_ui_builder.hpp"
#include "content/lighting_presets.hpp"
#include "content/path_line_builder.hpp"
#include "content/rules_builder.hpp"
#include "engine/camera.hpp"
#include "engine/game_object.hpp"
#include "engine/log.hpp"
#include "engine/ui/button.hpp"
#include "game/board/map_controller.hpp"
#include "game/flow/game_controller.hpp"
#include "game/flow/level_info.hpp"
#include "game/presentation/board_framing.hpp"
#include "game/rules/cat_and_box_matcher.hpp"

namespace content {

namespace {

using engine::GameObject;
using engine::Vec3;

/// The "Level" object: the level's data for the game, and its lighting baked into the scene's own render
/// settings.
game::LevelInfo* BuildLevelInfo(engine::Scene& scene, const LevelData& level,
                                const std::vector<game::SceneLightSettings>* presets) {
    GameObject* root = scene.CreateObject("Level");
    auto* info = root->AddComponent<game::LevelInfo>();
    info->gameConfigs.hintFrequency = level.hints.hintFrequency;
    info->gameConfigs.continuesHintFrequencyForTheSamePair = level.hints.continuesHintFrequencyForTheSamePair;
    info->isTutorial = level.tutorial;
    info->lightingPreset = level.lighting;
    info->columns = level.columns;
    info->rows = level.rows;

    auto* lighting = root->AddComponent<game::LightingAndEnvironmentSettings>();
    if (presets) {
        lighting->baseSettings = FindPreset(*presets, level.lighting);
        if (!lighting->baseSettings) {
            engine::log::Warning("Level lighting preset '" + level.lighting +
                                 "' is not in lighting.json; using the default.");
            lighting->baseSettings = FindPreset(*presets, "Default");
        }
    }
    lighting->SetFromBase();
    lighting->ApplyTo(scene.renderSettings());
    return info;
}

/// The camera looking down at the board from the player's side.
engine::Camera* BuildCamera(engine::Scene& scene, const LevelData& level) {
    GameObject* camObject = scene.CreateObject("Main Camera");
    camObject->SetTag("MainCamera");
    auto* camera = camObject->AddComponent<engine::Camera>();
    camera->fieldOfView = 40.0f;
    auto* framing = camObject->AddComponent<game::BoardFraming>();
    framing->cam = camera;
    framing->boardSize = {static_cast<float>(level.columns), static_cast<float>(level.rows)};
    framing->Frame();
    return camera;
}

}  // namespace

BuiltLevel BuildLevelScene(engine::Scene& scene, const LevelData& level,
                           const std::vector<game::SceneLightSettings>* presets) {
    game::LevelInfo* info = BuildLevelInfo(scene, level, presets);
    engine::Camera* camera = BuildCamera(scene, level);
    BuiltBoard board = BuildBoard(scene, BoardLayoutOf(level));
    // The board is handed what was made here, in the order a search of the scene would find it.
    game::controllers::MapController::Pieces pieces;
    pieces.cats.reserve(level.cats.size());
    pieces.boxes.reserve(level.boxes.size());
    for (std::size_t k = 0; k < level.cats.size(); ++k)
        pieces.cats.push_back(BuildCat(scene, board, level, k));
    for (std::size_t k = 0; k < level.boxes.size(); ++k)
        pieces.boxes.push_back(BuildBox(scene, board, level, k));
    pieces.pathfinding = board.pathfinding;
    pieces.cells = board.cells;
    board.board->HandOver(std::move(pieces));
    const BuiltRules rules = BuildRules(scene, camera, board.pathfinding, &info->gameConfigs);
    rules.matcher->pathLineFactory = BuildPathLines(scene);
    LevelUi ui = BuildLevelUi(scene, camera);

    // Made last, so every other object of the level is awake when the level starts.
    GameObject* gameObject = scene.CreateObject("GameController");
    auto* game = gameObject->AddComponent<game::controllers::GameController>();
    game->mapController = board.board;
    game->uiController = ui.controller;
    game->catAndBoxMatcher = rules.matcher;
    game->isTutorial = level.tutorial;
    game->intro = level.intro;
    ui.restartButton->onClick.Subscribe([game] { game->OnClickRestart(); });
    return {game, board.board, rules.matcher};
}

}  // namespace content
