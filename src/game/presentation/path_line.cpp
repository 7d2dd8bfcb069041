// Marker circle placement.
#include "game/presentation/path_line.hpp"

#include "engine/transform.hpp"

namespace game {

// Moves the marker circle in x and z only; without a circle it does nothing.
void PathLine::SetCirclePosition(engine::Vec3 pos) {
    if (!_circle)
        return;
    _circle->SetPosition({pos.x, _circle->position().y, pos.z});
}

}  // namespace game
