// Loads the configured scene at start.
#include "game/flow/scene_loader.hpp"

#include "engine/runtime.hpp"

namespace game {

void SceneLoader::Start() {
    runtime().scenes().LoadScene(sceneToLoad);
}

}  // namespace game
