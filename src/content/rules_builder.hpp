// The rules builder: the level's "Rules" object with the touch handler (ray casts from the camera onto
// the cats' and boxes' layers) and the cat-and-box matcher that plays the taps.
#pragma once

#include "engine/scene.hpp"

namespace engine {
class Camera;
}

namespace game {
class CatAndBoxMatcher;
class Pathfinding;
namespace controllers {
struct GameConfigs;
}
namespace ui::metalayer {
class TouchHandler;
}
}  // namespace game

namespace content {

struct BuiltRules {
    game::ui::metalayer::TouchHandler* touch = nullptr;
    game::CatAndBoxMatcher* matcher = nullptr;
};

/// Makes the touch handler and the matcher; `configs` (the level's hint timing) must outlive the scene.
BuiltRules BuildRules(engine::Scene& scene, engine::Camera* camera, game::Pathfinding* pathfinding,
                      const game::controllers::GameConfigs* configs);

}  // namespace content
