// The feedback drawn over the board: path lines with their start marker, particle puffs and the
// navigation grid's debug boxes (the badges have their own painter).
#pragma once

#include <SDL.h>

#include <vector>

#include "app/render/text_renderer.hpp"
#include "app/render/world_painter.hpp"

namespace engine {
class LineRenderer;
class ParticleEffect;
}  // namespace engine

namespace game {
class PathLine;
struct DebugBox;
}  // namespace game

namespace app {

/// Path lines as dotted trails flowing from the cat toward the box; markers as rings on the floor.
void PaintPathLines(WorldPainter& painter, const std::vector<engine::LineRenderer*>& lines,
                    const std::vector<game::PathLine*>& markers, float time);
/// Playing particle effects as a few expanding soft puffs.
void PaintPuffs(WorldPainter& painter, const std::vector<engine::ParticleEffect*>& effects);
void PaintDebugBoxes(WorldPainter& painter, const std::vector<game::DebugBox>& boxes);

}  // namespace app
