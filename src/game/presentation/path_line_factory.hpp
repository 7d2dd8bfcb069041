// Makes the lines that show the route a cat is about to walk. The matcher asks for one line per walk
// and hides it when the cat arrives; lines are never reused, they go with the level scene.
#pragma once

#include <memory>
#include <vector>

#include "engine/component.hpp"
#include "engine/math.hpp"

namespace engine {
class Template;
}

namespace game {

class PathLine;

class PathLineFactory : public engine::Component {
public:
    /// The line template: its root carries a LineRenderer drawing in world space and a PathLine.
    std::shared_ptr<engine::Template> lineTemplate;

    /// Puts `startPos` at the front of `path` (the caller's own list: the walk goes on using it), makes
    /// a new line under this object through all its points in order and places the line's circle at
    /// `startPos`. Returns the new line's PathLine; null, with an error logged, without a usable
    /// template.
    PathLine* DrawPath(std::vector<engine::Vec3>& path, engine::Vec3 startPos);
};

}  // namespace game
