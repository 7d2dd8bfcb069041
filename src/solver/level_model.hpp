// The abstract model of a level that the solver searches: which cats are still on the board and how
// many cats of each ID every box still waits for. It applies the game's rules without any scene:
// a cat may be sent to a box that still has an open demand for its ID when a four-neighbour path leads
// from the cat's cell to one of the box's cells over free cells; sending it frees its cell and lowers
// the demand; a box whose demands are all met frees its cells.
//
// Free cells. A cell is free unless it is a rock, a remaining cat stands on it, or an unfinished box
// covers it. The target box's own cells are free for its own paths. The game also plans paths through
// the cells of boxes whose every slot is reserved (it lets walking cats wait until those boxes vanish);
// here a cat is in its box the moment it is sent, so a fully reserved box is a finished box and its
// cells are free. The cat's own cell is the start of its path and always usable.
//
// Rocks under cats and boxes. The game blocks a cell under a cat or a box whatever its character says,
// and frees it when the cat sets off or the box disappears, so a '#' cell only stays blocked when
// nothing stands on it. The model follows the game.
//
// The rules themselves (which cells are free, whether a box has room for a kind, whether a cat can
// reach a box) are the game's board-rules core (game/board/core), the same code the matcher asks; the
// model only keeps the position they are asked about. Cells are numbered as that core numbers them,
// column * rows + row.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "content/level_data.hpp"
#include "game/board/core/board_shape.hpp"
#include "game/board/core/box_reach.hpp"
#include "game/board/core/box_room.hpp"
#include "game/board/core/free_cells.hpp"
#include "game/board/core/reach.hpp"
#include "game/rules/cat_id_count_pair.hpp"

namespace solver {

/// Sending cat `cat` (index into LevelData::cats) to box `box` (index into LevelData::boxes).
struct Move {
    int cat = -1;
    int box = -1;
    friend bool operator==(const Move&, const Move&) = default;
};

/// How the relaxed game (LevelModel::MayAllBeSent) cleared a position, as far as a position one move
/// further needs to know whether the same clearing still works there.
struct RelaxedClearing {
    /// Per demand entry: the cats of its kind that could walk into its box when the box was finished,
    /// less the demand; kNotFinished when the box was not finished or no longer wanted the kind.
    std::vector<int> spare;
    /// Per box (as many words as a set of cats): the cats that could walk in when it was finished.
    std::vector<std::uint64_t> into;
    static constexpr int kNotFinished = 1 << 20;
};

class LevelModel {
public:
    /// Builds the model of a level that has passed the level-file checks.
    explicit LevelModel(const content::LevelData& level);

    // ---- the level, fixed -------------------------------------------------------------------------

    int CatCount() const { return static_cast<int>(catCell_.size()); }
    int BoxCount() const { return static_cast<int>(boxCells_.size()); }
    int CatKind(int cat) const { return catKind_[cat]; }  ///< compact kind index 0..KindCount()-1
    int KindCount() const { return static_cast<int>(kindIds_.size()); }
    /// True when the cat could reach the box if everything but the rocks were gone: the most any
    /// solution can ever give it.
    bool CanEverReach(int cat, int box) const { return canEver_[cat * BoxCount() + box]; }
    /// As many cats of every kind as the boxes want in all (every level file is). A move takes one cat
    /// and one demand of a kind, so every position of a balanced level is balanced too.
    bool Balanced() const { return balanced_; }

    /// A necessary condition for the position to be solvable, cheap enough for every search state: in
    /// each part of the board that rocks wall off, the remaining cats of every ID fit into the open
    /// demand of the boxes that reach into that part. (Hall's condition, exact when no box spans two
    /// parts.) False means the position is a dead end.
    bool MayStillBeSolvable() const;
    /// A stronger necessary condition: the position can be cleared in a relaxed game where a box
    /// keeps its demand (any number of cats of a kind it still wants may walk in) and is finished, its
    /// cells freed, as soon as enough cats of every kind it wants could walk into it. Every real
    /// solution is a way through the relaxed game, so a position the relaxed game cannot clear (a cat
    /// left that reaches no box wanting its kind, or a box that too few cats can reach) is dead.
    /// `clearing`, when given, receives how the position was cleared: the search carries it down to
    /// skip the check where the move made cannot change the answer (rule 7 in solver.hpp).
    bool MayAllBeSent(RelaxedClearing* clearing = nullptr) const;
    /// Whether the clearing found for the position before the last move, `last`, still clears this
    /// one; if so `child` becomes this position's clearing. It does when `last` left its box wanting
    /// the cat's kind and every other box the clearing finished that wants the kind either had a cat
    /// of it to spare or was finished without the cat sent: the same steps then work one cat short,
    /// with the cat's cell free besides. False says nothing (MayAllBeSent answers then).
    bool ClearingCarriesOver(const RelaxedClearing& parent, Move last, RelaxedClearing& child) const;
    /// The same answer worked out the plain way: every question by a reach test built afresh.
    bool MayAllBeSentPlain() const;

    // ---- the position ------------------------------------------------------------------------------

    bool CatRemains(int cat) const { return (remaining_[cat >> 6] >> (cat & 63)) & 1; }
    int RemainingCats() const { return remainingCount_; }
    /// Open demand of a box for a compact kind (0 when the box does not take that kind).
    int Demand(int box, int kind) const;
    bool Solved() const { return remainingCount_ == 0; }

    /// Every move allowed in the position, boxes in level order and cats in level order within a box.
    void AvailableMoves(std::vector<Move>& out) const;
    /// Whether one move is allowed in the position (checked by a path search of its own).
    bool IsAllowed(Move move) const;
    /// Plays a move that AvailableMoves offered.
    void Apply(Move move);
    /// Takes back the last applied move (moves are undone in reverse order).
    void Undo(Move move);
    /// The position packed into bytes: equal keys mean equal positions.
    void Key(std::string& out) const;
    /// Back to the level's starting position.
    void Reset();

private:
    int DemandEntry(int box, int kind) const;
    bool CellFree(int cell) const;
    /// The free cells of the position, as the board-rules core reads them.
    void FreeCellsNow(game::board_core::FreeCells& out) const;
    /// MayAllBeSent for sets of cats of one word (kOneWord: at most 64 cats) or of any width.
    template <bool kOneWord>
    bool RelaxedClears(RelaxedClearing* clearing) const;
    /// Adds or takes a kind's cats to or from those a box wants.
    void SetWanted(int box, int kind, bool wanted);
    /// Whether a box has room for a cat of a compact kind.
    bool HasRoom(int box, int kind) const;

    game::board_core::BoardShape shape_;
    int cells_ = 0;
    std::vector<int> neighbours_;  // 4 per cell in the game's order, -1 off the board
    std::vector<bool> rock_;       // blocked for good: a rock with nothing on it
    std::vector<int> catCell_;
    std::vector<int> catKind_;
    std::vector<int> kindIds_;
    std::vector<std::vector<int>> boxCells_;
    std::vector<int> cellBox_;     // box covering a cell, -1 for none
    std::vector<int> entryBegin_;  // demand entries of box b: [entryBegin_[b], entryBegin_[b + 1])
    std::vector<game::CatIdCountPair> entryInitial_;  // id: compact kind
    std::vector<int> boxKindEntry_;              // box * KindCount() + kind: its demand entry, -1 for none
    std::vector<int> entryBox_;                  // per demand entry: its box
    std::vector<std::vector<int>> kindEntries_;  // per kind: the demand entries of that kind
    std::vector<std::vector<int>> boxCats_;      // per box: the cats of the IDs it takes, in level order
    std::vector<bool> canEver_;
    int parts_ = 0;             // parts of the board that rocks wall off
    bool partsMatter_ = false;  // whether the cats and boxes lie in more than one part
    bool balanced_ = false;     // as many cats of every kind as the boxes want
    std::vector<int> catPart_;
    std::vector<std::vector<int>> boxParts_;  // the parts a box's cells lie in
    mutable std::vector<int> need_;           // scratch: kind * parts_ + part

    std::vector<std::uint64_t> remaining_;
    int remainingCount_ = 0;
    std::vector<int> catAtCell_;                // remaining cat on a cell, -1 for none
    std::vector<game::CatIdCountPair> demand_;  // per entry; id: compact kind, count: open demand
    std::vector<int> openDemand_;               // per box: sum of its entries

    std::vector<std::uint64_t> kindCats_;  // per kind: the cats of that kind, as bits like remaining_
    // Per box: the cats of the kinds it still wants (words like remaining_), kept by Apply and Undo.
    std::vector<std::uint64_t> wantedCats_;

    // Which cats can walk into which box in the position (the board-rules core's table of all boxes
    // at once), kept up to date by Apply and Undo: a cell changes only when a cat leaves it or a box
    // is finished, and freeing cells only widens the table.
    mutable std::vector<int> stack_;
    std::vector<int> freed_;  // scratch: the cells a move frees
    game::board_core::BoxReach boxReach_;
    mutable game::board_core::BoxReach relaxed_;
    // Scratch of MayAllBeSent: cats not yet sent, per kind the cats that can walk into a box wanting
    // it, boxes not yet finished (2: waiting to be tested again), boxes to test.
    mutable std::vector<std::uint64_t> left_, go_;
    mutable std::vector<std::uint8_t> unfinished_;
    mutable std::vector<int> toTest_;
    mutable std::vector<std::uint64_t> moveBits_;  // scratch of AvailableMoves: per box, its cats
    mutable game::board_core::FreeCells free_;
    mutable game::board_core::Reach plainReach_;  // IsAllowed's own, built afresh for every question
};

}  // namespace solver
