// The path line builder: the "PathLines" object whose factory draws a cat's way to its box, made from a
// template line with a marker circle at its start.
#pragma once

#include "engine/scene.hpp"

namespace game {
class PathLineFactory;
}

namespace content {

/// Makes the path line factory and its template.
game::PathLineFactory* BuildPathLines(engine::Scene& scene);

}  // namespace content
