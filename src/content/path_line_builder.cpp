// The level's path line factory and its template line.
#include "content/path_line_builder.hpp"

#include <memory>

#include "engine/game_object.hpp"
#include "engine/line_renderer.hpp"
#include "engine/object_store.hpp"
#include "game/presentation/path_line.hpp"
#include "game/presentation/path_line_factory.hpp"

namespace content {

// Creates the scene object that carries the path line factory and gives the factory a template to
// work from: a line with a circle as its child. The template is built apart from the scene's own
// objects, and the factory shares its ownership.
game::PathLineFactory* BuildPathLines(engine::Scene& scene) {
    engine::GameObject* linesObject = scene.CreateObject("PathLines");
    auto* factory = linesObject->AddComponent<game::PathLineFactory>();
    auto lineTemplate = std::make_shared<engine::Template>("PathLine");
    auto* line = lineTemplate->root()->AddComponent<engine::LineRenderer>();
    line->width = 0.14f;
    line->color = engine::Color::FromBytes(255, 255, 255, 220);
    auto* pathLine = lineTemplate->root()->AddComponent<game::PathLine>();
    engine::GameObject* circle = lineTemplate->CreateObject("Circle", lineTemplate->root()->transform());
    // Raised 0.02 along y from the line's root.
    circle->transform()->SetPosition(engine::Vec3(0, 0.02f, 0));
    pathLine->_circle = circle->transform();
    factory->lineTemplate = lineTemplate;
    return factory;
}

}  // namespace content
