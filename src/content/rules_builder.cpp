// The level's touch handler and matcher.
#include "content/rules_builder.hpp"

#include "content/box_builder.hpp"
#include "content/cat_builder.hpp"
#include "engine/game_object.hpp"
#include "engine/physics/physics.hpp"
#include "game/rules/cat_and_box_matcher.hpp"
#include "game/ui/touch_handler.hpp"

namespace content {

// Puts the touch handler and the matcher on one scene object and wires them together, the handler
// first because the matcher keeps a pointer to it. The camera, pathfinding and configs are stored
// as plain pointers, not copied.
BuiltRules BuildRules(engine::Scene& scene, engine::Camera* camera, game::Pathfinding* pathfinding,
                      const game::controllers::GameConfigs* configs) {
    engine::GameObject* rules = scene.CreateObject("Rules");
    BuiltRules built;
    built.touch = rules->AddComponent<game::ui::metalayer::TouchHandler>();
    built.touch->cam = camera;
    // One bit per layer, joined so that either layer matches.
    built.touch->layerMask = engine::LayerBit(kCatLayer) | engine::LayerBit(kBoxLayer);
    built.matcher = rules->AddComponent<game::CatAndBoxMatcher>();
    built.matcher->touchHandler = built.touch;
    built.matcher->pathfinding = pathfinding;
    built.matcher->gameConfigs = configs;
    return built;
}

}  // namespace content
