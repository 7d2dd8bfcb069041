// One drawn walking route: the line object made by PathLineFactory carries this component, which owns
// the marker circle shown on the floor where the cat sets off.
#pragma once

#include "engine/component.hpp"
#include "engine/math.hpp"

namespace engine {
class Transform;
}

namespace game {

class PathLine : public engine::Cloneable<PathLine> {
public:
    /// The marker circle of this line; set in the line template.
    engine::Transform* _circle = nullptr;

    /// Slides the circle to `pos` in the floor plane; it keeps its own height.
    void SetCirclePosition(engine::Vec3 pos);

    void RemapReferences(const engine::CloneMap& map) override { _circle = map.Remap(_circle); }
};

}  // namespace game
