// Whether a cat can reach a box: the reach rule of the pair check, the hints, the shuffle and the
// solver's model, answered for many cats at once.
//
// The rule, as the path search decides it: a walk starts on the cat's cell whatever that cell holds,
// steps over side neighbours that are free (or opened for this question, such as the box's own cells),
// and must end on a free target cell other than the start. So a cat reaches the box exactly when one of
// its free neighbours lies in a connected part of the free cells that holds a target other than the
// start. (If the start itself is free it lies in that part too; a way that comes back through the
// start can always be cut short there, so this stays exact.)
//
// Build labels the parts of the free cells once. Each question (Ask) opens a few more cells, which join
// the parts they touch through a small union-find, and counts the targets per part; each start is then
// answered from its four neighbours. Nothing is allocated once the buffers have grown to the board.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "game/board/core/board_shape.hpp"
#include "game/board/core/free_cells.hpp"

namespace game::board_core {

class Reach {
public:
    /// Takes the free cells of a board and labels their connected parts.
    void Build(const BoardShape& shape, FreeCellsView free);
    /// Changes one cell of the board given to Build; the parts are labelled again at the next Ask.
    void SetFree(int cell, bool free);
    bool IsFree(int cell) const { return free_[static_cast<std::size_t>(cell)] != 0; }

    /// Sets the question: `opened` cells count as free on top of the board's, `targets` are the cells
    /// to walk into. Cells off the board are ignored.
    void Ask(std::span<const int> opened, std::span<const int> targets);
    /// Whether a walk from `start` ends on a target other than `start` (see the file comment).
    bool CanWalkIn(int start) const;

    const BoardShape& shape() const { return shape_; }

private:
    void Label();
    bool Walkable(int cell) const {
        const auto c = static_cast<std::size_t>(cell);
        return free_[c] != 0 || openedMark_[c] == ask_;
    }
    int LabelOf(int cell) const {
        const auto c = static_cast<std::size_t>(cell);
        return free_[c] != 0 ? part_[c] : openedLabel_[c];
    }
    int Find(int label) const;
    void Union(int a, int b);
    int TargetsIn(int root) const {
        return countMark_[static_cast<std::size_t>(root)] == ask_ ? count_[static_cast<std::size_t>(root)]
                                                                  : 0;
    }

    BoardShape shape_;
    FreeCells free_;
    bool dirty_ = false;
    std::vector<int> part_;  ///< label of a free cell's part; -1 elsewhere
    int parts_ = 0;
    std::vector<int> stack_;

    // Per question; every mark holds the number of the question that set it, so nothing is cleared.
    std::uint32_t ask_ = 0;
    std::vector<std::uint32_t> openedMark_;  ///< by cell: opened (and not already free) in this question
    std::vector<int> openedLabel_;           ///< by cell: label of an opened cell
    std::vector<std::uint32_t> targetMark_;  ///< by cell: counted as a target in this question
    mutable std::vector<int> parent_;        ///< union-find by label, valid where parentMark_ == ask_
    std::vector<std::uint32_t> parentMark_;
    std::vector<int> count_;  ///< free targets per root label, valid where countMark_ == ask_
    std::vector<std::uint32_t> countMark_;
};

}  // namespace game::board_core
