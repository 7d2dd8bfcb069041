// The contents of one level file as plain data: board, cells, cats and boxes. The level loader fills
// it from JSON (docs/level-format.md), the scene builder turns it into a level scene, and the solver
// and level builder reason about it without any scene at all.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

namespace content {

/// A board position: column (along world x) and row (along world z), both 0-based.
struct CellRef {
    int column = 0;
    int row = 0;

    friend bool operator==(const CellRef&, const CellRef&) = default;
};

/// The rectangle a set of cells spans, corners included.
struct CellSpan {
    CellRef min, max;

    int width() const { return max.column - min.column + 1; }
    int depth() const { return max.row - min.row + 1; }
};

/// The span of `cells`; the cell [0, 0] alone for none.
inline CellSpan SpanOf(const std::vector<CellRef>& cells) {
    if (cells.empty())
        return {};
    CellSpan s{cells.front(), cells.front()};
    for (const CellRef& c : cells) {
        s.min = {std::min(s.min.column, c.column), std::min(s.min.row, c.row)};
        s.max = {std::max(s.max.column, c.column), std::max(s.max.row, c.row)};
    }
    return s;
}

struct CatData {
    int id = 0;
    CellRef at;
    float speed = 5.0f;
};

struct AcceptData {
    int id = 0;
    int count = 0;
};

struct BoxData {
    std::vector<CellRef> cells;       ///< covered cells, in order
    std::vector<AcceptData> accepts;  ///< accepted cat IDs with counts, in badge order
    int slots = 0;                    ///< number of slots (places); at least the sum of the counts
    bool big = false;

    /// Number of arrivals that completes the box: the sum of the accepted counts.
    int AssignedCatCount() const {
        int sum = 0;
        for (const auto& a : accepts)
            sum += a.count;
        return sum;
    }
};

struct HintTiming {
    float hintFrequency = 8.5f;
    float continuesHintFrequencyForTheSamePair = 5.0f;
};

/// Cat kinds the game draws apart, each with its own fur and collar symbol: cat IDs run from 1 to this.
inline constexpr int kCatKinds = 10;

struct LevelData {
    int version = 1;
    int columns = 0;
    int rows = 0;
    /// blocked[row][column]: true for a cell no cat may cross (a rock). Cells under cats and boxes are
    /// not marked here; they start blocked because something stands on them.
    std::vector<std::vector<bool>> blocked;
    std::vector<CatData> cats;
    std::vector<BoxData> boxes;
    bool tutorial = false;
    HintTiming hints;
    std::string lighting = "Default";
    /// The card that introduces something new in this level ("bigBox", "rocks", ...), shown once per
    /// player at the level's start; empty for none.
    std::string intro;

    bool IsRock(CellRef c) const { return blocked[c.row][c.column]; }
    bool Contains(CellRef c) const {
        return c.column >= 0 && c.column < columns && c.row >= 0 && c.row < rows;
    }
};

}  // namespace content
