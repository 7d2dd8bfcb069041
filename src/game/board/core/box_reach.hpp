// Which boxes every cat can walk into, answered for all boxes at once and kept up to date as cells are
// freed: the reach rule of reach.hpp for the question "can this cat walk into this box" (the box's
// own cells opened and made the targets), asked of every cat and every box of a position. The solver
// asks it at every search state, where one question per box was most of the time.
//
// Why one table answers every box. A box's cells are not free (an open box blocks them) and a cat's
// cell is not free while the cat stands on it, so a cat reaches a box exactly when one of its side
// neighbours is a cell of the box, or is a free cell whose connected part of the free cells touches the
// box (a shortest walk into the box enters it from the free part of its first step). So each part
// lends every box it touches the cats it touches, and the table holds, per box, the cats that reach it.
//
// Freeing cells only joins parts, so the parts are kept in a union-find (by size, without path
// compression, so a join is undone by restoring two entries). Each part's root holds the cats and the
// boxes beside it; Free joins the new cells to their free neighbours' parts and lends the joined
// part's cats to the boxes it touches; Undo takes the last Free back from what it changed. Cats and
// boxes keep the numbers they were given; answers for a cat whose cell has been freed, or a box whose
// cells have, mean nothing (the solver has sent that cat, or finished that box).
#pragma once

#include <atomic>
#include <cstdint>
#include <span>
#include <vector>

#include "game/board/core/board_shape.hpp"
#include "game/board/core/free_cells.hpp"

namespace game::board_core {

class BoxReach {
public:
    /// Takes the free cells, the cells of every box and the cell of every cat. Box and cat cells must
    /// not be free.
    void Build(const BoardShape& shape, FreeCellsView free, std::span<const std::vector<int>> boxCells,
               std::span<const int> catCells);
    /// Frees cells (cells already free are skipped); Undo takes the whole call back. Without
    /// `remember` nothing is kept for Undo (for a copy that is thrown away, see CopyPosition).
    void Free(std::span<const int> cells, bool remember = true);
    /// Becomes a copy of another table's position, without its history (nothing to Undo).
    void CopyPosition(const BoxReach& from);
    /// The boxes whose cats the last Free widened (a box may be listed more than once).
    std::span<const int> Widened() const { return widened_; }
    /// Takes back the last Free not yet taken back.
    void Undo();

    /// The cats that can walk into a box: bit c % 64 of word c / 64 for cat c.
    std::span<const std::uint64_t> CatsInto(int box) const {
        return {reach_.data() + static_cast<std::size_t>(box) * words_, words_};
    }
    std::size_t Words() const { return words_; }
    bool IsFree(int cell) const { return free_[static_cast<std::size_t>(cell)] != 0; }

private:
    /// Drops every Free kept for Undo: the position now stands on its own.
    void ForgetUndo();
    int Find(int cell) const;
    /// Free for sets of one word (kOneWord: at most 64 cats and 64 boxes) or of any width.
    template <bool kOneWord>
    void FreeWith(std::span<const int> cells, bool remember);
    /// Undo for sets of one word or of any width.
    template <bool kOneWord>
    void UndoFree();
    /// Makes a freed cell its own part, then joins it to the parts of its free neighbours.
    template <bool kOneWord>
    int Join(int cell, bool keepUndo);
    /// Adds the cats of a part to every box the part touches.
    template <bool kOneWord>
    void LendPart(int root, bool keepUndo);

    // Which Build the fixed lists come from (a copy skips them when they are already the same).
    inline static std::atomic<std::uint64_t> boards_{0};
    std::uint64_t board_ = 0;
    const BoxReach* builtFrom_ = nullptr;

    std::size_t words_ = 0;     ///< words of a cat set
    std::size_t boxWords_ = 0;  ///< words of a box set
    int cells_ = 0;
    std::vector<int> neighbours_;  ///< 4 per cell, -1 off the board
    FreeCells free_;
    std::vector<std::uint64_t> catsBeside_, boxesBeside_;  ///< per cell: cats and boxes beside it
    std::vector<std::uint64_t> reach_;                     ///< per box, words_ words

    // The parts: parent and size per free cell, and at each root the cats and boxes beside the part.
    std::vector<int> parent_, size_;
    std::vector<std::uint64_t> partCats_, partBoxes_;

    // Undo: what each Free changed, newest last. A join saves the absorbed root and the old size and
    // sets of the root it joined; a lend saves the box's old cats.
    struct Frame {
        std::size_t cells, joins, boxes;
    };
    std::vector<Frame> frames_;
    std::vector<int> freedCells_;
    std::vector<int> newCells_;  ///< scratch of a Free that keeps no history
    std::vector<int> widened_, lentRoots_;
    std::vector<int> joinedRoot_, joinedInto_, joinedSize_;
    std::vector<std::uint64_t> joinedSets_;  ///< per join: words_ + boxWords_ words
    std::vector<int> savedBox_;
    std::vector<std::uint64_t> savedWords_;
};

}  // namespace game::board_core
