// A board of GridCell objects built from a few lines of text, for tests of the board and of everything
// that walks on it. Rows are given top row first, like the `cells` of a level file: '#' is a blocked
// cell, '.' a walkable one, and a letter a walkable cell that tests can find by that letter. Cell
// [j, i] (column j, row i) stands at x = j - (X - 1) / 2, z = i - (Y - 1) / 2 on a board of X columns
// and Y rows.
//
// Header only: the support folder is shared with suites that do not link the game layer.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/game_object.hpp"
#include "engine/scene.hpp"
#include "game/board/grid_2d.hpp"
#include "game/board/grid_cell.hpp"
#include "game/board/grid_manager.hpp"
#include "game/board/pathfinding.hpp"

namespace testing_support {

/// Column and row of a cell.
using CellIndex = std::array<int, 2>;

class TextBoard {
public:
    TextBoard(engine::Scene& scene, const std::vector<std::string>& rows)
        : rows_(static_cast<int>(rows.size())),
          columns_(rows.empty() ? 0 : static_cast<int>(rows[0].size())),
          text_(rows),
          cells_(columns_, rows_) {
        for (int line = 0; line < rows_; ++line) {
            EXPECT_EQ(static_cast<int>(rows[line].size()), columns_) << "row " << line << " of the board";
            for (int j = 0; j < columns_ && j < static_cast<int>(rows[line].size()); ++j) {
                const int i = rows_ - 1 - line;
                auto* object = scene.CreateObject("Cell " + std::to_string(j) + "," + std::to_string(i));
                object->transform()->SetPosition(Position(j, i));
                auto* cell = object->AddComponent<game::GridCell>();
                cell->indexI = i;
                cell->indexJ = j;
                cell->IsWalkable = rows[line][j] != '#';
                cells_[j][i] = cell;
            }
        }
    }

    int columns() const { return columns_; }
    int rows() const { return rows_; }
    const game::Grid2D<game::GridCell*>& cells() const { return cells_; }
    game::GridCell* Cell(int j, int i) const { return cells_[j][i]; }

    /// Where cell [j, i] stands.
    engine::Vec3 Position(int j, int i) const {
        return {static_cast<float>(j) - (static_cast<float>(columns_) - 1.0f) / 2.0f, 0.0f,
                static_cast<float>(i) - (static_cast<float>(rows_) - 1.0f) / 2.0f};
    }
    /// The cell marked with `letter` in the text.
    CellIndex Marked(char letter) const {
        for (int line = 0; line < rows_; ++line) {
            const auto j = text_[line].find(letter);
            if (j != std::string::npos)
                return {static_cast<int>(j), rows_ - 1 - line};
        }
        ADD_FAILURE() << "no cell marked '" << letter << "'";
        return {0, 0};
    }
    engine::Vec3 At(char letter) const {
        const CellIndex c = Marked(letter);
        return Position(c[0], c[1]);
    }

    /// The cell standing at each world position (as a board cell of this layout), for readable checks.
    std::vector<CellIndex> CellsAt(const std::vector<engine::Vec3>& positions) const {
        std::vector<CellIndex> out;
        for (const engine::Vec3& p : positions) {
            out.push_back({static_cast<int>(std::lround(p.x + (static_cast<float>(columns_) - 1.0f) / 2.0f)),
                           static_cast<int>(std::lround(p.z + (static_cast<float>(rows_) - 1.0f) / 2.0f))});
        }
        return out;
    }

    /// Adds a GridManager and a Pathfinding to the scene and builds the grid as the board does at level
    /// start (cell size 1).
    void AddNavigation(engine::Scene& scene) {
        auto* object = scene.CreateObject("Navigation");
        gridManager = object->AddComponent<game::GridManager>();
        pathfinding = object->AddComponent<game::Pathfinding>();
        pathfinding->gridManager = gridManager;
        gridManager->SetupGrid(1.0f, cells_,
                               engine::Vec2(static_cast<float>(columns_), static_cast<float>(rows_)));
        gridManager->CreateGrid();
    }

    game::GridManager* gridManager = nullptr;
    game::Pathfinding* pathfinding = nullptr;

private:
    int rows_;
    int columns_;
    std::vector<std::string> text_;
    game::Grid2D<game::GridCell*> cells_;
};

}  // namespace testing_support
