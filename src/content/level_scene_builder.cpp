// Level data to scene objects.
#include "content/level_scene_builder.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "content/level_ui_builder.hpp"
#include "content/lighting_presets.hpp"
#include "engine/anim/animator.hpp"
#include "engine/anim/particle_effect.hpp"
#include "engine/anim/tween_component.hpp"
#include "engine/camera.hpp"
#include "engine/camera_framing.hpp"
#include "engine/game_object.hpp"
#include "engine/line_renderer.hpp"
#include "engine/log.hpp"
#include "engine/object_store.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/sphere_collider.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text_label.hpp"
#include "game/board/grid_cell.hpp"
#include "game/board/grid_manager.hpp"
#include "game/board/map_controller.hpp"
#include "game/board/pathfinding.hpp"
#include "game/board/wall_locator.hpp"
#include "game/flow/game_controller.hpp"
#include "game/flow/level_info.hpp"
#include "game/presentation/actor_highlighter.hpp"
#include "game/presentation/box_ui.hpp"
#include "game/presentation/path_line.hpp"
#include "game/presentation/path_line_factory.hpp"
#include "game/presentation/start_animation_randomizer.hpp"
#include "game/rules/box.hpp"
#include "game/rules/cat.hpp"
#include "game/rules/cat_and_box_matcher.hpp"
#include "game/ui/touch_handler.hpp"
#include "game/ui/ui_controller.hpp"

namespace content {

namespace {

using engine::GameObject;
using engine::Vec3;

constexpr float kCatRadius = 0.38f;
constexpr float kBoxHeight = 0.8f;
constexpr float kSlotHeight = 0.35f;
constexpr float kBadgeHeight = 1.25f;
constexpr float kDisappearTime = 0.35f;

engine::ParticleEffect* Puff(engine::Scene& scene, GameObject* parent, const std::string& name,
                             float duration, bool startActive = true) {
    GameObject* o = scene.CreateObject(name, parent->transform());
    auto* p = o->AddComponent<engine::ParticleEffect>();
    p->duration = duration;
    if (!startActive)
        o->SetActive(false);
    return p;
}

GameObject* SelectionFrame(engine::Scene& scene, GameObject* parent) {
    GameObject* frame = scene.CreateObject("SelectionFrame", parent->transform());
    frame->SetActive(false);
    return frame;
}

game::ActorHighlighter* Highlighter(GameObject* actor, engine::Animator* blinkAnimator, GameObject* frame) {
    auto* h = actor->AddComponent<game::ActorHighlighter>();
    h->selectionFrame = frame;
    h->blinkAnimator = blinkAnimator;
    return h;
}

/// Slot places spread over the box's footprint, row by row from the back.
std::vector<Vec3> SlotPlaces(int slots, float width, float depth) {
    std::vector<Vec3> out;
    if (slots <= 0)
        return out;
    const int columns = std::clamp(static_cast<int>(std::round(std::sqrt(slots * width / depth))), 1, slots);
    const int rows = (slots + columns - 1) / columns;
    const float usableW = width * 0.7f, usableD = depth * 0.6f;
    for (int k = 0; k < slots; ++k) {
        const int r = k / columns, c = k % columns;
        const int inRow = std::min(columns, slots - r * columns);
        const float x =
            inRow == 1 ? 0 : -usableW / 2 + usableW * static_cast<float>(c) / static_cast<float>(inRow - 1);
        const float z =
            rows == 1 ? 0 : usableD / 2 - usableD * static_cast<float>(r) / static_cast<float>(rows - 1);
        out.emplace_back(x, kSlotHeight, z);
    }
    return out;
}

}  // namespace

std::string CatSpriteName(int catId) {
    return "cat_" + std::to_string(catId);
}

Vec3 CellPosition(const LevelData& level, CellRef cell) {
    return {static_cast<float>(cell.column) - static_cast<float>(level.columns - 1) / 2.0f, 0.0f,
            static_cast<float>(cell.row) - static_cast<float>(level.rows - 1) / 2.0f};
}

void BuildLevelScene(engine::Scene& scene, const LevelData& level,
                     const std::vector<game::SceneLightSettings>* presets) {
    // Level-wide data.
    GameObject* root = scene.CreateObject("Level");
    auto* info = root->AddComponent<game::LevelInfo>();
    info->gameConfigs.hintFrequency = level.hints.hintFrequency;
    info->gameConfigs.continuesHintFrequencyForTheSamePair = level.hints.continuesHintFrequencyForTheSamePair;
    info->isTutorial = level.tutorial;
    info->lightingPreset = level.lighting;
    info->columns = level.columns;
    info->rows = level.rows;

    // Lighting: the preset's values are baked into the scene's own render settings.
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

    // Camera looking down at the board from the player's side.
    GameObject* camObject = scene.CreateObject("Main Camera");
    camObject->SetTag("MainCamera");
    auto* camera = camObject->AddComponent<engine::Camera>();
    camera->fieldOfView = 40.0f;
    engine::FrameGroundRectangle(
        *camera, Vec3(0, 0, 0.15f),
        engine::Vec2(static_cast<float>(level.columns) + 0.8f, static_cast<float>(level.rows) + 1.4f));

    // Board, cells and walls.
    GameObject* boardObject = scene.CreateObject("Board");
    auto* board = boardObject->AddComponent<game::controllers::MapController>();
    auto* grid = boardObject->AddComponent<game::GridManager>();
    auto* pathfinding = boardObject->AddComponent<game::Pathfinding>();
    pathfinding->gridManager = grid;
    board->gridManager = grid;
    board->_gridSizeX = level.columns;
    board->_gridSizeY = level.rows;

    std::vector<std::vector<bool>> occupied(
        static_cast<std::size_t>(level.rows),
        std::vector<bool>(static_cast<std::size_t>(level.columns), false));
    for (const auto& c : level.cats)
        occupied[c.at.row][c.at.column] = true;
    for (const auto& b : level.boxes) {
        for (const auto& cell : b.cells)
            occupied[cell.row][cell.column] = true;
    }
    GameObject* cellsRoot = scene.CreateObject("Cells", boardObject->transform());
    std::vector<std::vector<game::GridCell*>> cells(
        static_cast<std::size_t>(level.rows),
        std::vector<game::GridCell*>(static_cast<std::size_t>(level.columns)));
    for (int i = 0; i < level.rows; ++i) {
        for (int j = 0; j < level.columns; ++j) {
            GameObject* o = scene.CreateObject("Cell_" + std::to_string(j) + "_" + std::to_string(i),
                                               cellsRoot->transform());
            o->transform()->SetPosition(CellPosition(level, {j, i}));
            const bool rock = level.IsRock({j, i});
            if (rock)
                o->SetTag("Rock");
            auto* cell = o->AddComponent<game::GridCell>();
            cell->indexI = i;
            cell->indexJ = j;
            cell->IsWalkable = !rock && !occupied[i][j];
            cells[i][j] = cell;
        }
    }
    auto* walls = boardObject->AddComponent<game::objects::WallLocator>();
    for (const char* name : {"LeftWall", "RightWall", "TopWall", "BottomWall"}) {
        GameObject* w = scene.CreateObject(name, boardObject->transform());
        const std::string n = name;
        if (n == "LeftWall")
            walls->leftWall = w->transform();
        if (n == "RightWall")
            walls->rightWall = w->transform();
        if (n == "TopWall")
            walls->topWall = w->transform();
        if (n == "BottomWall")
            walls->bottomWall = w->transform();
    }
    walls->sideWallsTopPointZ = 0.0f;
    walls->LocateBorders(*board);
    walls->topWall->SetPosition({0, 0, static_cast<float>(level.rows) * 0.5f + walls->borderGapToGameArea});

    // Cats.
    for (std::size_t k = 0; k < level.cats.size(); ++k) {
        const CatData& data = level.cats[k];
        GameObject* o = scene.CreateObject("Cat_" + std::to_string(k));
        o->SetLayer(kCatLayer);
        o->transform()->SetPosition(CellPosition(level, data.at));
        // Cats face the player.
        o->transform()->SetRotation(engine::LookRotation(Vec3(0, 0, -1)));
        auto* animator = o->AddComponent<engine::Animator>();
        auto* cat = o->AddComponent<game::Cat>();
        cat->ID = data.id;
        cat->moveSpeed = data.speed;
        cat->sprite = CatSpriteName(data.id);
        cat->parentCell = cells[data.at.row][data.at.column];
        cat->_animator = animator;
        cat->_jumpPuff = Puff(scene, o, "JumpPuff", 0.4f);
        cat->shufflePuff = Puff(scene, o, "ShufflePuff", 0.5f);
        cat->highlighter = Highlighter(o, animator, SelectionFrame(scene, o));
        auto* randomizer = o->AddComponent<game::StartAnimationRandomizer>();
        randomizer->_animator = animator;
        randomizer->_possibleStartAnimations.assign(std::begin(kCatIdleStates), std::end(kCatIdleStates));
        randomizer->_randomizeStartTime = true;
        cat->_startAnimationRandomizer = randomizer;
        auto* collider = o->AddComponent<engine::SphereCollider>();
        collider->center = Vec3(0, kCatRadius, 0);
        collider->radius = kCatRadius;
        cat->touchCollider = collider;
    }

    // Boxes.
    for (std::size_t k = 0; k < level.boxes.size(); ++k) {
        const BoxData& data = level.boxes[k];
        int minC = level.columns, maxC = -1, minR = level.rows, maxR = -1;
        for (const auto& c : data.cells) {
            minC = std::min(minC, c.column);
            maxC = std::max(maxC, c.column);
            minR = std::min(minR, c.row);
            maxR = std::max(maxR, c.row);
        }
        const float width = static_cast<float>(maxC - minC + 1), depth = static_cast<float>(maxR - minR + 1);
        const Vec3 centre = (CellPosition(level, {minC, minR}) + CellPosition(level, {maxC, maxR})) * 0.5f;

        GameObject* o = scene.CreateObject("Box_" + std::to_string(k));
        o->SetLayer(kBoxLayer);
        o->transform()->SetPosition(centre);
        auto* lid = o->AddComponent<engine::Animator>();
        auto* box = o->AddComponent<game::Box>();
        box->animator = lid;
        box->isBigBox = data.big;
        box->_assignedCatCount = data.AssignedCatCount();
        for (const auto& c : data.cells)
            box->parentCells.push_back(cells[c.row][c.column]);
        for (const auto& a : data.accepts)
            box->acceptedCatIDs.push_back({a.id, a.count});

        int s = 0;
        for (const Vec3& place : SlotPlaces(data.slots, width, depth)) {
            GameObject* slot = scene.CreateObject("Slot_" + std::to_string(s++), o->transform());
            slot->SetTag(game::Box::kSlotMarkerTag);
            slot->transform()->SetLocalPosition(place);
        }
        box->highlighter = Highlighter(o, lid, SelectionFrame(scene, o));

        // Badges float above the box, one per accepted kind.
        const int n = static_cast<int>(data.accepts.size());
        for (int b = 0; b < n; ++b) {
            const auto& a = data.accepts[static_cast<std::size_t>(b)];
            GameObject* badge = scene.CreateObject("Badge_" + std::to_string(a.id), o->transform());
            const float spread = 0.62f;
            badge->transform()->SetLocalPosition(Vec3(
                (static_cast<float>(b) - static_cast<float>(n - 1) / 2.0f) * spread, kBadgeHeight, 0.1f));
            auto* ui = badge->AddComponent<game::BoxUI>();
            ui->_image = badge->AddComponent<engine::Image>();
            GameObject* text = scene.CreateObject("Count", badge->transform());
            ui->_text = text->AddComponent<engine::TextLabel>();
            ui->_animator = badge->AddComponent<engine::Animator>();
            GameObject* tick = scene.CreateObject("Tick", badge->transform());
            tick->SetActive(false);
            ui->_tick = tick;
            ui->isInBigBox = data.big;
            ui->SetConfig(CatSpriteName(a.id), a.count, a.id);
            box->boxUIs.push_back(ui);
        }

        auto* disappear = o->AddComponent<engine::TweenComponent>();
        disappear->kind = engine::TweenComponentKind::Scale;
        disappear->endValue = Vec3(0.0f);
        disappear->duration = kDisappearTime;
        disappear->ease = engine::Ease::InBack;
        disappear->autoPlay = false;
        box->disappearAnimation = disappear;
        box->disappearParticleSystem = Puff(scene, o, "DisappearPuff", 0.8f, false);

        auto* collider = o->AddComponent<engine::BoxCollider>();
        collider->center = Vec3(0, kBoxHeight / 2, 0);
        collider->size = Vec3(width * 0.96f, kBoxHeight, depth * 0.96f);
    }

    // Rules and input.
    GameObject* rules = scene.CreateObject("Rules");
    auto* touch = rules->AddComponent<game::ui::metalayer::TouchHandler>();
    touch->cam = camera;
    touch->layerMask = engine::LayerBit(kCatLayer) | engine::LayerBit(kBoxLayer);
    auto* matcher = rules->AddComponent<game::CatAndBoxMatcher>();
    matcher->touchHandler = touch;
    matcher->pathfinding = pathfinding;
    matcher->gameConfigs = &info->gameConfigs;

    // Path lines are made from a template: a line with a marker circle at its start.
    GameObject* linesObject = scene.CreateObject("PathLines");
    auto* factory = linesObject->AddComponent<game::PathLineFactory>();
    auto lineTemplate = std::make_shared<engine::Template>("PathLine");
    auto* line = lineTemplate->root()->AddComponent<engine::LineRenderer>();
    line->width = 0.14f;
    line->color = engine::Color::FromBytes(255, 255, 255, 220);
    auto* pathLine = lineTemplate->root()->AddComponent<game::PathLine>();
    engine::GameObject* circle = lineTemplate->CreateObject("Circle", lineTemplate->root()->transform());
    circle->transform()->SetPosition(Vec3(0, 0.02f, 0));
    pathLine->_circle = circle->transform();
    factory->lineTemplate = lineTemplate;
    matcher->pathLineFactory = factory;

    LevelUi ui = BuildLevelUi(scene, camera);

    // Made last, so every other object of the level is awake when the level starts.
    GameObject* gameObject = scene.CreateObject("GameController");
    auto* game = gameObject->AddComponent<game::controllers::GameController>();
    game->mapController = board;
    game->uiController = ui.controller;
    game->catAndBoxMatcher = matcher;
    game->isTutorial = level.tutorial;
    ui.restartButton->onClick.Subscribe([game] { game->OnClickRestart(); });
}

}  // namespace content
