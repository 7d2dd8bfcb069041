// The table of cats per box: the parts of the free cells in a union-find with undo, each root holding
// the cats and boxes beside its part; a Free joins parts and lends the joined part's cats to its boxes.
#include "game/board/core/box_reach.hpp"

#include <algorithm>
#include <bit>

namespace game::board_core {

namespace {

// Keeps, for each box, the set of cats that can reach it as cells become free, with cats and boxes
// as bits in 64-bit words. Build lays out the fixed neighbour tables and the starting parts; Free
// marks cells, joins them to the parts around them and lets each resulting part add its cats to
// the boxes it touches. Freeing only ever adds cats to a box, so Undo works from saved old values,
// newest first. CopyPosition takes over another table's position without its undo history.
void SetBit(std::uint64_t* words, int i) {
    words[static_cast<std::size_t>(i) / 64] |= std::uint64_t{1} << (i % 64);
}

}  // namespace

void BoxReach::Build(const BoardShape& shape, FreeCellsView free, std::span<const std::vector<int>> boxCells,
                     std::span<const int> catCells) {
    cells_ = shape.CellCount();
    const auto cells = static_cast<std::size_t>(cells_);
    board_ = ++boards_;
    builtFrom_ = nullptr;
    // Rounds up to whole words, with at least one: 64 cats take (64 + 63) / 64 = 1 word, 65 take
    // 2.
    words_ = std::max<std::size_t>(1, (catCells.size() + 63) / 64);
    boxWords_ = std::max<std::size_t>(1, (boxCells.size() + 63) / 64);
    // Four slots per cell, filled from the front; a slot left at -1 has no neighbour, as at the
    // board's edge.
    neighbours_.assign(cells * 4, -1);
    for (int cell = 0; cell < cells_; ++cell) {
        int k = 0;
        shape.ForEachNeighbour(cell,
                               [&](int n) { neighbours_[static_cast<std::size_t>(cell) * 4 + k++] = n; });
    }
    // A view shorter than the board leaves the remaining cells not free.
    free_.assign(free.begin(), free.begin() + static_cast<std::ptrdiff_t>(std::min(cells, free.size())));
    free_.resize(cells, 0);

    catsBeside_.assign(cells * words_, 0);
    for (std::size_t c = 0; c < catCells.size(); ++c) {
        shape.ForEachNeighbour(catCells[c], [&](int n) {
            SetBit(catsBeside_.data() + static_cast<std::size_t>(n) * words_, static_cast<int>(c));
        });
    }
    boxesBeside_.assign(cells * boxWords_, 0);
    for (std::size_t b = 0; b < boxCells.size(); ++b) {
        for (int cell : boxCells[b]) {
            shape.ForEachNeighbour(cell, [&](int n) {
                SetBit(boxesBeside_.data() + static_cast<std::size_t>(n) * boxWords_, static_cast<int>(b));
            });
        }
    }

    // A cat beside a cell of a box reaches it whatever else the board holds.
    reach_.assign(boxCells.size() * words_, 0);
    for (std::size_t b = 0; b < boxCells.size(); ++b) {
        for (int cell : boxCells[b]) {
            for (std::size_t w = 0; w < words_; ++w)
                reach_[b * words_ + w] |= catsBeside_[static_cast<std::size_t>(cell) * words_ + w];
        }
    }
    // A parent of -1 marks a cell that is in no part yet, and a root is its own parent.
    parent_.assign(cells, -1);
    size_.assign(cells, 0);
    partCats_.assign(cells * words_, 0);
    partBoxes_.assign(cells * boxWords_, 0);
    ForgetUndo();
    // The parts of the free cells, then every part lends its cats to the boxes it touches.
    for (int cell = 0; cell < cells_; ++cell) {
        if (free_[static_cast<std::size_t>(cell)] != 0)
            Join<false>(cell, false);
    }
    // Only roots lend, since a root's sets cover its whole part.
    for (int cell = 0; cell < cells_; ++cell) {
        if (free_[static_cast<std::size_t>(cell)] != 0 && Find(cell) == cell)
            LendPart<false>(cell, false);
    }
}

// Climbs to the root without shortening the path: Undo restores only the parent of a joined root,
// so a shortcut past it would survive the undo. Joining the smaller part under the larger keeps
// the climb short. The cell must already be in a part, as a parent of -1 would be used as an
// index.
int BoxReach::Find(int cell) const {
    while (parent_[static_cast<std::size_t>(cell)] != cell)
        cell = parent_[static_cast<std::size_t>(cell)];
    return cell;
}

// Makes the cell a part of its own, then merges it with the part of each free neighbour that
// already has one. Returns the root of the result.
template <bool kOneWord>
int BoxReach::Join(int cell, bool keepUndo) {
    // With at most 64 cats and 64 boxes (every level the game ships) each set is one word, and the
    // word loops below fold away.
    const std::size_t words = kOneWord ? 1 : words_, boxWords = kOneWord ? 1 : boxWords_;
    std::uint64_t* const cats = partCats_.data();
    std::uint64_t* const boxes = partBoxes_.data();
    const auto c = static_cast<std::size_t>(cell);
    parent_[c] = cell;
    size_[c] = 1;
    // Word loops rather than copies: the sets are a word or two, where a library copy costs more.
    for (std::size_t w = 0; w < words; ++w)
        cats[c * words + w] = catsBeside_[c * words + w];
    for (std::size_t w = 0; w < boxWords; ++w)
        boxes[c * boxWords + w] = boxesBeside_[c * boxWords + w];
    int root = cell;
    for (int k = 0; k < 4; ++k) {
        const int n = neighbours_[c * 4 + static_cast<std::size_t>(k)];
        // Neighbours freed later in the same call join when their own turn comes.
        if (n < 0 || free_[static_cast<std::size_t>(n)] == 0 || parent_[static_cast<std::size_t>(n)] < 0)
            continue;
        int other = Find(n);
        // Two neighbours may already share a part, which the first of them has brought in.
        if (other == root)
            continue;
        int big = root, small = other;
        if (size_[static_cast<std::size_t>(big)] < size_[static_cast<std::size_t>(small)])
            std::swap(big, small);
        const auto b = static_cast<std::size_t>(big), sm = static_cast<std::size_t>(small);
        // Only the larger side is saved, because the merge leaves the smaller root's size and sets
        // as they were; for that one, resetting its parent is enough.
        if (keepUndo) {
            joinedRoot_.push_back(small);
            joinedInto_.push_back(big);
            joinedSize_.push_back(size_[b]);
            for (std::size_t w = 0; w < words; ++w)
                joinedSets_.push_back(cats[b * words + w]);
            for (std::size_t w = 0; w < boxWords; ++w)
                joinedSets_.push_back(boxes[b * boxWords + w]);
        }
        parent_[sm] = big;
        size_[b] += size_[sm];
        for (std::size_t w = 0; w < words; ++w)
            cats[b * words + w] |= cats[sm * words + w];
        for (std::size_t w = 0; w < boxWords; ++w)
            boxes[b * boxWords + w] |= boxes[sm * boxWords + w];
        root = big;
    }
    return root;
}

void BoxReach::Free(std::span<const int> cells, bool remember) {
    if (words_ == 1 && boxWords_ == 1)
        FreeWith<true>(cells, remember);
    else
        FreeWith<false>(cells, remember);
}

template <bool kOneWord>
void BoxReach::FreeWith(std::span<const int> cells, bool remember) {
    // The frame holds the lengths of the logs before this call, and Undo cuts them back to these.
    // A call that is not remembered leaves no frame, so an Undo after it would take back an
    // earlier call and miss these cells.
    if (remember)
        frames_.push_back({freedCells_.size(), joinedRoot_.size(), savedBox_.size()});
    std::vector<int>& freed = remember ? freedCells_ : newCells_;
    const std::size_t first = remember ? freedCells_.size() : 0;
    freed.resize(first);
    for (int cell : cells) {
        const auto c = static_cast<std::size_t>(cell);
        // Skips cells that were free before and repeats within `cells`, so each new cell is logged
        // and joined once.
        if (free_[c] != 0)
            continue;
        free_[c] = 1;
        parent_[c] = -1;
        freed.push_back(cell);
    }
    for (std::size_t i = first; i < freed.size(); ++i)
        Join<kOneWord>(freed[i], remember);
    // The new cells are mostly side by side (a cat's cell and the box it finished), so one part
    // lends; cells in several parts lend from each.
    widened_.clear();
    lentRoots_.clear();
    for (std::size_t i = first; i < freed.size(); ++i) {
        // Roots are looked up after all the joins, as a later join can put an earlier root under
        // another.
        const int r = Find(freed[i]);
        if (std::find(lentRoots_.begin(), lentRoots_.end(), r) != lentRoots_.end())
            continue;
        lentRoots_.push_back(r);
        LendPart<kOneWord>(r, remember);
    }
}

void BoxReach::CopyPosition(const BoxReach& from) {
    // The board's fixed lists only when they may differ: the copy is made at every search state.
    if (builtFrom_ != &from || board_ != from.board_) {
        builtFrom_ = &from;
        board_ = from.board_;
        words_ = from.words_;
        boxWords_ = from.boxWords_;
        cells_ = from.cells_;
        neighbours_ = from.neighbours_;
        catsBeside_ = from.catsBeside_;
        boxesBeside_ = from.boxesBeside_;
    }
    free_ = from.free_;
    reach_ = from.reach_;
    parent_ = from.parent_;
    size_ = from.size_;
    partCats_ = from.partCats_;
    partBoxes_ = from.partBoxes_;
    // The old logs describe the arrays just overwritten, so no Undo may reach back past a copy.
    ForgetUndo();
}

void BoxReach::ForgetUndo() {
    frames_.clear();
    freedCells_.clear();
    joinedRoot_.clear();
    joinedInto_.clear();
    joinedSize_.clear();
    joinedSets_.clear();
    savedBox_.clear();
    savedWords_.clear();
}

// Takes back the latest remembered Free. One must be outstanding, as the frame is read without a
// check.
void BoxReach::Undo() {
    if (words_ == 1 && boxWords_ == 1)
        UndoFree<true>();
    else
        UndoFree<false>();
}

template <bool kOneWord>
void BoxReach::UndoFree() {
    const std::size_t words = kOneWord ? 1 : words_, boxWords = kOneWord ? 1 : boxWords_;
    const Frame frame = frames_.back();
    frames_.pop_back();
    // Backwards, since two parts lending in one call can widen the same box twice. If it went from
    // no cats to {0} and then {0, 1}, the log holds the empty set and {0}; writing the empty set
    // last restores the start.
    for (std::size_t i = savedBox_.size(); i-- > frame.boxes;) {
        for (std::size_t w = 0; w < words; ++w)
            reach_[static_cast<std::size_t>(savedBox_[i]) * words + w] = savedWords_[i * words + w];
    }
    savedBox_.resize(frame.boxes);
    savedWords_.resize(frame.boxes * words);
    const std::size_t setWords = words + boxWords;
    // Also backwards: one root may have absorbed several parts, and its earliest saved size and
    // sets must be written last.
    for (std::size_t i = joinedRoot_.size(); i-- > frame.joins;) {
        const auto big = static_cast<std::size_t>(joinedInto_[i]);
        parent_[static_cast<std::size_t>(joinedRoot_[i])] = joinedRoot_[i];
        size_[big] = joinedSize_[i];
        // Each join saved its cat words first and its box words after them.
        const std::uint64_t* saved = joinedSets_.data() + i * setWords;
        for (std::size_t w = 0; w < words; ++w)
            partCats_[big * words + w] = saved[w];
        for (std::size_t w = 0; w < boxWords; ++w)
            partBoxes_[big * boxWords + w] = saved[words + w];
    }
    joinedRoot_.resize(frame.joins);
    joinedInto_.resize(frame.joins);
    joinedSize_.resize(frame.joins);
    joinedSets_.resize(frame.joins * setWords);
    // The sets and size of these cells may stay stale, because Join writes them afresh when a cell
    // is freed again.
    for (std::size_t i = frame.cells; i < freedCells_.size(); ++i) {
        free_[static_cast<std::size_t>(freedCells_[i])] = 0;
        parent_[static_cast<std::size_t>(freedCells_[i])] = -1;
    }
    freedCells_.resize(frame.cells);
}

// Adds the cats of a whole part to every box beside it. `root` must be a current root, since the
// sets of other cells no longer grow with the part.
template <bool kOneWord>
void BoxReach::LendPart(int root, bool keepUndo) {
    const std::size_t words = kOneWord ? 1 : words_, boxWords = kOneWord ? 1 : boxWords_;
    const std::uint64_t* cats = partCats_.data() + static_cast<std::size_t>(root) * words;
    const std::uint64_t* boxes = partBoxes_.data() + static_cast<std::size_t>(root) * boxWords;
    for (std::size_t bw = 0; bw < boxWords; ++bw) {
        // Clearing the lowest set bit each round visits only the boxes present; bit 6 of word 1 is
        // box 70.
        for (std::uint64_t bits = boxes[bw]; bits != 0; bits &= bits - 1) {
            const std::size_t box = bw * 64 + static_cast<std::size_t>(std::countr_zero(bits));
            std::uint64_t* into = reach_.data() + box * words;
            // Boxes that gain nothing are left out of both the undo log and `widened_`. Cats 0b011
            // against a reach of 0b001 leave 0b010, so that box widens.
            bool widens = false;
            for (std::size_t w = 0; w < words; ++w)
                widens = widens || (cats[w] & ~into[w]) != 0;
            if (!widens)
                continue;
            if (keepUndo) {
                savedBox_.push_back(static_cast<int>(box));
                for (std::size_t w = 0; w < words; ++w)
                    savedWords_.push_back(into[w]);
            }
            widened_.push_back(static_cast<int>(box));
            for (std::size_t w = 0; w < words; ++w)
                into[w] |= cats[w];
        }
    }
}

}  // namespace game::board_core
