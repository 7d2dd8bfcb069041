// A board built from a few lines of text, for tests of the board and of everything that walks on it.
// Rows are given top row first, like the `cells` of a level file: '#' is a rock, '.' a free cell, and a
// letter a free cell that tests can find by that letter. The board is made by the game's own board
// builder (content::BuildBoard), so cell [j, i] (column j, row i) stands where a level puts it:
// x = j - (X - 1) / 2, z = i - (Y - 1) / 2 on a board of X columns and Y rows.
//
// Header only: the support folder is shared with suites that do not link the content layer; only the
// game suites include this one.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "content/board_builder.hpp"
#include "engine/game_object.hpp"
#include "engine/scene.hpp"
#include "game/board/grid_2d.hpp"
#include "game/board/grid_cell.hpp"
#include "game/board/grid_manager.hpp"
#include "game/board/map_controller.hpp"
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
          built_(content::BuildBoard(scene, Layout(rows))) {}

    int columns() const { return columns_; }
    int rows() const { return rows_; }
    const game::Grid2D<game::GridCell*>& cells() const { return built_.cells; }
    game::GridCell* Cell(int j, int i) const { return built_.cells[j][i]; }
    /// The board object's map controller.
    game::controllers::MapController* board() const { return built_.board; }

    /// Where cell [j, i] stands.
    engine::Vec3 Position(int j, int i) const { return content::CellPosition(columns_, rows_, {j, i}); }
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

    /// Builds the board's navigation grid as the game controller has it built at level start, and
    /// hands out the board's grid manager and path search.
    void AddNavigation(engine::Scene& /*scene*/) {
        built_.board->Initialize();
        gridManager = built_.gridManager;
        pathfinding = built_.pathfinding;
    }

    game::GridManager* gridManager = nullptr;
    game::Pathfinding* pathfinding = nullptr;

private:
    int rows_;
    int columns_;
    std::vector<std::string> text_;
    content::BuiltBoard built_;

    static content::BoardLayout Layout(const std::vector<std::string>& rows) {
        const int height = static_cast<int>(rows.size());
        const int width = rows.empty() ? 0 : static_cast<int>(rows[0].size());
        content::BoardLayout layout = content::BoardLayout::Free(width, height);
        for (int line = 0; line < height; ++line) {
            EXPECT_EQ(static_cast<int>(rows[line].size()), width) << "row " << line << " of the board";
            for (int j = 0; j < width; ++j) {
                // A short row's missing cells count as rocks.
                if (j >= static_cast<int>(rows[line].size()) || rows[line][j] == '#')
                    layout.starts[height - 1 - line][j] = content::CellStart::Rock;
            }
        }
        return layout;
    }
};

}  // namespace testing_support
