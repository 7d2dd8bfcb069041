// A start-up component that loads one configured scene when it starts.
#pragma once

#include <string>

#include "engine/component.hpp"

namespace game {

class SceneLoader : public engine::Component {
public:
    /// The scene to load, as its path.
    std::string sceneToLoad;

protected:
    void Start() override;
};

}  // namespace game
