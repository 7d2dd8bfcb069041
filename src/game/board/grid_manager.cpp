// Node building, the world-to-node lookup, neighbours and the debug view of the navigation grid.
#include "game/board/grid_manager.hpp"

#include <algorithm>
#include <cmath>

#include "engine/game_object.hpp"
#include "engine/transform.hpp"
#include "game/board/grid_cell.hpp"

namespace game {

namespace {

/// Index along one axis of `count` cells for coordinate `p` of a board centred on the origin.
int AxisIndex(float p, float count, int nodeCount) {
    float t = (p + count * 0.5f) / count;
    // Clamp to [0, 1]; written so that a NaN coordinate lands on 0 instead of an undefined index.
    if (!(t > 0.0f))
        t = 0.0f;
    if (t > 1.0f)
        t = 1.0f;
    const float scaled = (count - 1.0f) * t;
    // Under the default rounding mode nearbyint rounds half-way values to the even integer.
    const int index = static_cast<int>(std::nearbyint(scaled));
    return std::clamp(index, 0, nodeCount - 1);
}

}  // namespace

GridManager::GridManager(const GridManager& other)
    : engine::Cloneable<GridManager>(other),
      nodeHalfSize(other.nodeHalfSize),
      gridSize(other.gridSize),
      gridCells(other.gridCells) {}

void GridManager::SetupGrid(float _gridCellSize, Grid2D<GridCell*> _gridCells, engine::Vec2 _gridSize) {
    gridCells = std::move(_gridCells);
    gridSize = _gridSize;
    nodeHalfSize = _gridCellSize * 0.5f;
}

void GridManager::CreateGrid() {
    const int sizeX = gridSize.x > 0.0f ? static_cast<int>(gridSize.x) : 0;
    const int sizeY = gridSize.y > 0.0f ? static_cast<int>(gridSize.y) : 0;
    Grid2D<std::shared_ptr<Node>> made(sizeX, sizeY);
    // One block for all nodes; each element shares ownership of it, so a stored path keeps the
    // whole old block alive after a rebuild.
    auto block = std::make_shared<std::vector<Node>>();
    block->reserve(static_cast<std::size_t>(made.width()) * static_cast<std::size_t>(made.height()));
    for (int x = 0; x < made.width(); ++x) {
        for (int y = 0; y < made.height(); ++y) {
            GridCell* cell = gridCells.Contains(x, y) ? gridCells[x][y] : nullptr;
            if (cell != nullptr) {
                block->emplace_back(cell->IsWalkable, cell->transform()->position(), x, y, cell);
            } else {
                // The board promises a cell everywhere; a hole is simply never entered.
                block->emplace_back(false, engine::Vec3(0.0f), x, y, nullptr);
            }
            made[x][y] = std::shared_ptr<Node>(block, &block->back());
        }
    }
    nodes = std::move(made);
    _block = std::move(block);
    _nodeWalkable.resize(nodes.elements().size());
    for (std::size_t i = 0; i < _nodeWalkable.size(); ++i)
        _nodeWalkable[i] = nodes.elements()[i]->walkable ? 1 : 0;
}

void GridManager::UpdateNavigation() {
    std::size_t i = 0;
    for (auto& node : nodes.elements()) {
        node->UpdateNode();
        _nodeWalkable[i++] = node->walkable ? 1 : 0;
    }
}

void GridManager::RefreshGrid() {
    const int sizeX = gridSize.x > 0.0f ? static_cast<int>(gridSize.x) : 0;
    const int sizeY = gridSize.y > 0.0f ? static_cast<int>(gridSize.y) : 0;
    if (!_block || nodes.width() != sizeX || nodes.height() != sizeY || nodes.elements().empty()) {
        CreateGrid();
        return;
    }
    Node* node = _block->data();
    std::size_t i = 0;
    for (int x = 0; x < sizeX; ++x) {
        for (int y = 0; y < sizeY; ++y, ++node, ++i) {
            GridCell* cell = gridCells.Contains(x, y) ? gridCells[x][y] : nullptr;
            node->ConnectedGridCell = cell;
            node->walkable = cell != nullptr && cell->IsWalkable;
            // Cell transforms keep their world matrix while nothing above them moves, so this is cheap.
            node->worldPosition = cell != nullptr ? cell->transform()->position() : engine::Vec3(0.0f);
            _nodeWalkable[i] = node->walkable ? 1 : 0;
        }
    }
}

void GridManager::ReadCellWalkability(board_core::FreeCells& out) const {
    // As CreateGrid would read them: from the cell array, a missing cell never walkable.
    out.resize(nodes.elements().size());
    std::size_t i = 0;
    for (int x = 0; x < nodes.width(); ++x) {
        for (int y = 0; y < nodes.height(); ++y) {
            const GridCell* cell = gridCells.Contains(x, y) ? gridCells[x][y] : nullptr;
            out[i++] = cell != nullptr && cell->IsWalkable ? 1 : 0;
        }
    }
}

int GridManager::NodeIndexFromWorldPoint(engine::Vec3 worldPosition) const {
    if (nodes.empty())
        return -1;
    const int x = AxisIndex(worldPosition.x, gridSize.x, nodes.width());
    const int y = AxisIndex(worldPosition.z, gridSize.y, nodes.height());
    return static_cast<int>(nodes.FlatIndex(x, y));
}

int GridManager::NodeIndexOfCell(const GridCell* cell) const {
    if (cell == nullptr || !nodes.Contains(cell->indexJ, cell->indexI) ||
        !gridCells.Contains(cell->indexJ, cell->indexI) || gridCells[cell->indexJ][cell->indexI] != cell)
        return -1;
    return static_cast<int>(nodes.FlatIndex(cell->indexJ, cell->indexI));
}

Node* GridManager::NodeFromWorldPoint(engine::Vec3 worldPosition) const {
    const int i = NodeIndexFromWorldPoint(worldPosition);
    return i < 0 ? nullptr : nodes.elements()[static_cast<std::size_t>(i)].get();
}

std::vector<Node*> GridManager::GetNeighbours(const Node& node) const {
    std::vector<Node*> out;
    ForEachNeighbour(node, [&](Node& n) { out.push_back(&n); });
    return out;
}

std::vector<DebugBox> GridManager::DebugBoxes() const {
    std::vector<DebugBox> out;
    const float cellSize = nodeHalfSize * 2.0f;
    const engine::Vec3 centre = gameObject() != nullptr ? transform()->position() : engine::Vec3(0.0f);
    out.push_back({centre, engine::Vec3(gridSize.x * cellSize, 1.0f, gridSize.y * cellSize),
                   engine::Color::FromBytes(255, 255, 255), true});
    const engine::Color walkable = engine::Color::FromBytes(64, 64, 64, 128);
    const engine::Color blocked = engine::Color::FromBytes(210, 32, 32, 128);
    const engine::Color onPath = engine::Color::FromBytes(210, 210, 210, 128);
    for (const auto& node : nodes.elements()) {
        const bool inPath = std::any_of(path.begin(), path.end(), [&](const auto& p) { return p == node; });
        out.push_back({node->worldPosition, engine::Vec3(1.05f),
                       inPath ? onPath : (node->walkable ? walkable : blocked), false});
    }
    return out;
}

void GridManager::RemapReferences(const engine::CloneMap& map) {
    for (auto& cell : gridCells.elements())
        cell = map.Remap(cell);
}

}  // namespace game
