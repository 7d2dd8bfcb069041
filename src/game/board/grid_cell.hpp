// One cell of the board: a component on a floor object of the level scene. It knows its place in the
// grid (row `indexI` along z, column `indexJ` along x) and whether a cat may walk over it now. The
// board files cells by their indices, the navigation grid makes one node per cell, boxes switch the
// cells they cover, and a cat frees its cell when it sets off.
#pragma once

#include <cstdint>

#include "engine/component.hpp"

namespace game {

class Cat;
class Box;

class GridCell : public engine::Cloneable<GridCell> {
public:
    /// The cat standing on the cell at the start, for a level tool that records it. The level builder
    /// leaves it null (cats keep their own cell, Cat::parentCell) and play never reads it.
    Cat* cat = nullptr;
    /// The box covering the cell at the start, for a level tool that records it. The level builder
    /// leaves it null (boxes keep their own cells, Box::parentCells) and play never reads it.
    Box* box = nullptr;
    /// Row, counting along world z from 0.
    std::int32_t indexI = 0;
    /// Column, counting along world x from 0.
    std::int32_t indexJ = 0;
    /// Whether a cat may walk over the cell now. Cats and boxes also write it directly.
    bool IsWalkable = true;

    void SetWalkable(bool isWalkable) { IsWalkable = isWalkable; }

    void RemapReferences(const engine::CloneMap& map) override {
        cat = map.Remap(cat);
        box = map.Remap(box);
    }
};

}  // namespace game
