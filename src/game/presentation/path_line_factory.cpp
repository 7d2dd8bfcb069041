// Path lines from the template.
#include "game/presentation/path_line_factory.hpp"

#include "engine/game_object.hpp"
#include "engine/line_renderer.hpp"
#include "engine/log.hpp"
#include "engine/object_store.hpp"
#include "engine/runtime.hpp"
#include "game/presentation/path_line.hpp"

namespace game {

// Turns a route into a new line object: the start point joins the caller's list, the template is
// cloned under this object, and the clone's renderer and circle are placed from that list.
PathLine* PathLineFactory::DrawPath(std::vector<engine::Vec3>& path, engine::Vec3 startPos) {
    // Comes before the template check, so the caller's path has gained the start point even when
    // null is returned.
    path.insert(path.begin(), startPos);
    if (!lineTemplate || !gameObject()->store()) {
        runtime().log().Error("PathLineFactory: no line template to draw the path with");
        return nullptr;
    }
    engine::GameObject* line = engine::Instantiate(lineTemplate->root(), *gameObject()->store(), transform());
    auto* drawer = line->GetComponent<engine::LineRenderer>();
    auto* pathLine = line->GetComponent<PathLine>();
    if (!drawer || !pathLine) {
        runtime().log().Error("PathLineFactory: the line template needs a LineRenderer and a PathLine");
        return nullptr;
    }
    // Counts the inserted start point too: a route of two points gives three positions.
    drawer->SetPositionCount(static_cast<int>(path.size()));
    for (std::size_t i = 0; i < path.size(); ++i)
        drawer->SetPosition(static_cast<int>(i), path[i]);
    pathLine->SetCirclePosition(path.front());
    return pathLine;
}

}  // namespace game
