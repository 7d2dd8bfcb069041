// The solver's level model: the fixed board, the position, and the moves allowed in it.
#include "solver/level_model.hpp"

#include <algorithm>
#include <bit>
#include <map>

namespace solver {

namespace {

// Bits set in a word. The builds target plain x86-64 (and WebAssembly), where std::popcount is a
// library call; this is a handful of instructions.
int CountBits(std::uint64_t x) {
    x = x - ((x >> 1) & 0x5555555555555555ull);
    x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
    x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0full;
    return static_cast<int>((x * 0x0101010101010101ull) >> 56);
}

}  // namespace

LevelModel::LevelModel(const content::LevelData& level)
    : shape_{level.columns, level.rows}, cells_(shape_.CellCount()) {
    neighbours_.assign(cells_ * 4, -1);
    for (int cell = 0; cell < cells_; ++cell) {
        int k = 0;
        shape_.ForEachNeighbour(cell, [&](int n) { neighbours_[cell * 4 + k++] = n; });
    }

    std::map<int, int> kindOf;
    for (const auto& cat : level.cats)
        kindOf.emplace(cat.id, 0);
    for (const auto& box : level.boxes) {
        for (const auto& a : box.accepts)
            kindOf.emplace(a.id, 0);
    }
    for (auto& [id, kind] : kindOf) {
        kind = static_cast<int>(kindIds_.size());
        kindIds_.push_back(id);
    }

    std::vector<bool> occupied(cells_, false);
    for (const auto& cat : level.cats) {
        const int cell = shape_.Cell(cat.at.column, cat.at.row);
        catCell_.push_back(cell);
        catKind_.push_back(kindOf[cat.id]);
        occupied[cell] = true;
    }
    cellBox_.assign(cells_, -1);
    entryBegin_.push_back(0);
    for (std::size_t b = 0; b < level.boxes.size(); ++b) {
        const auto& box = level.boxes[b];
        std::vector<int> cells;
        for (const auto& c : box.cells) {
            const int cell = shape_.Cell(c.column, c.row);
            cells.push_back(cell);
            cellBox_[cell] = static_cast<int>(b);
            occupied[cell] = true;
        }
        boxCells_.push_back(std::move(cells));
        for (const auto& a : box.accepts)
            entryInitial_.push_back({kindOf[a.id], a.count});
        entryBegin_.push_back(static_cast<int>(entryInitial_.size()));
    }
    kindEntries_.resize(kindIds_.size());
    for (int b = 0; b < BoxCount(); ++b) {
        for (int e = entryBegin_[b]; e < entryBegin_[b + 1]; ++e) {
            entryBox_.push_back(b);
            kindEntries_[entryInitial_[e].id].push_back(e);
        }
    }
    // Lookup tables for the move list: a box's entry for a kind, and the cats a box may ever take.
    boxKindEntry_.assign(boxCells_.size() * kindIds_.size(), -1);
    boxCats_.resize(boxCells_.size());
    for (int b = 0; b < BoxCount(); ++b) {
        for (int e = entryBegin_[b]; e < entryBegin_[b + 1]; ++e)
            boxKindEntry_[b * KindCount() + entryInitial_[e].id] = e;
        for (int c = 0; c < CatCount(); ++c) {
            if (boxKindEntry_[b * KindCount() + catKind_[c]] >= 0)
                boxCats_[b].push_back(c);
        }
    }
    kindCats_.assign(kindIds_.size() * ((catCell_.size() + 63) / 64), 0);
    for (int c = 0; c < CatCount(); ++c)
        kindCats_[catKind_[c] * ((catCell_.size() + 63) / 64) + (c >> 6)] |= std::uint64_t{1} << (c & 63);
    // Balanced: as many cats of every kind as the boxes want. Then every box is finished in a
    // solution (level files are always balanced; the relaxed check relies on it only then).
    std::vector<long> balance(kindIds_.size(), 0);
    for (int c = 0; c < CatCount(); ++c)
        ++balance[catKind_[c]];
    for (const auto& entry : entryInitial_)
        balance[entry.id] -= entry.count;
    balanced_ = std::all_of(balance.begin(), balance.end(), [](long n) { return n == 0; });
    rock_.assign(cells_, false);
    for (int column = 0; column < level.columns; ++column) {
        for (int row = 0; row < level.rows; ++row) {
            const int cell = shape_.Cell(column, row);
            rock_[cell] = game::board_core::IsBareRock(level.blocked[row][column], occupied[cell]);
        }
    }

    // Reach with everything but rocks gone: the connected parts of the board's non-rock cells.
    std::vector<int> part(cells_, -1);
    int parts = 0;
    for (int start = 0; start < cells_; ++start) {
        if (rock_[start] || part[start] >= 0)
            continue;
        stack_.assign(1, start);
        part[start] = parts;
        while (!stack_.empty()) {
            const int cell = stack_.back();
            stack_.pop_back();
            for (int k = 0; k < 4; ++k) {
                const int n = neighbours_[cell * 4 + k];
                if (n >= 0 && !rock_[n] && part[n] < 0) {
                    part[n] = parts;
                    stack_.push_back(n);
                }
            }
        }
        ++parts;
    }
    parts_ = parts;
    for (int c = 0; c < CatCount(); ++c)
        catPart_.push_back(part[catCell_[c]]);
    for (const auto& cells : boxCells_) {
        std::vector<int> in;
        for (int cell : cells) {
            if (std::find(in.begin(), in.end(), part[cell]) == in.end())
                in.push_back(part[cell]);
        }
        boxParts_.push_back(std::move(in));
    }
    std::vector<int> used(catPart_.begin(), catPart_.end());
    for (const auto& in : boxParts_)
        used.insert(used.end(), in.begin(), in.end());
    partsMatter_ = std::any_of(used.begin(), used.end(), [&](int p) { return p != used.front(); });
    canEver_.assign(catCell_.size() * boxCells_.size(), false);
    for (int c = 0; c < CatCount(); ++c) {
        for (int b = 0; b < BoxCount(); ++b) {
            for (int cell : boxCells_[b]) {
                if (part[cell] == part[catCell_[c]])
                    canEver_[c * BoxCount() + b] = true;
            }
        }
    }

    Reset();
}

bool LevelModel::MayStillBeSolvable() const {
    // With every cat and box in one part the condition always holds: the cats of an ID still on the
    // board always equal the open demand for that ID.
    if (!partsMatter_)
        return true;
    need_.assign(static_cast<std::size_t>(KindCount()) * parts_, 0);
    for (int c = 0; c < CatCount(); ++c) {
        if (CatRemains(c))
            ++need_[catKind_[c] * parts_ + catPart_[c]];
    }
    for (int b = 0; b < BoxCount(); ++b) {
        if (openDemand_[b] == 0)
            continue;
        for (int e = entryBegin_[b]; e < entryBegin_[b + 1]; ++e) {
            for (int p : boxParts_[b])
                need_[demand_[e].id * parts_ + p] -= demand_[e].count;
        }
    }
    return std::all_of(need_.begin(), need_.end(), [](int n) { return n <= 0; });
}

bool LevelModel::MayAllBeSent(RelaxedClearing* clearing) const {
    return remaining_.size() == 1 ? RelaxedClears<true>(clearing) : RelaxedClears<false>(clearing);
}

bool LevelModel::ClearingCarriesOver(const RelaxedClearing& parent, Move last, RelaxedClearing& child) const {
    const int kind = catKind_[last.cat];
    if (Demand(last.box, kind) == 0)
        return false;  // the box no longer takes the kind: cats may have left through it
    const std::size_t words = remaining_.size();
    const std::size_t word = static_cast<std::size_t>(last.cat) >> 6;
    const std::uint64_t bit = std::uint64_t{1} << (last.cat & 63);
    // The boxes of the kind that counted the cat when they were finished (the last move's own box lost
    // a demand as well as the cat, so it finishes as before).
    auto counted = [&](int e) {
        const int b = entryBox_[e];
        return b != last.box && parent.spare[e] != RelaxedClearing::kNotFinished &&
               (parent.into[static_cast<std::size_t>(b) * words + word] & bit) != 0;
    };
    for (int e : kindEntries_[kind]) {
        if (counted(e) && parent.spare[e] < 1)
            return false;
    }
    child.spare = parent.spare;
    child.into = parent.into;
    for (int e : kindEntries_[kind]) {
        if (counted(e))
            --child.spare[e];
    }
    return true;
}

template <bool kOneWord>
bool LevelModel::RelaxedClears(RelaxedClearing* clearing) const {
    // With at most 64 cats (every level the game ships) a set of cats is one word: the word loops fold.
    const std::size_t words = kOneWord ? 1 : remaining_.size();
    if (clearing) {
        clearing->spare.assign(demand_.size(), RelaxedClearing::kNotFinished);
        clearing->into.assign(boxCells_.size() * words, 0);
    }
    relaxed_.CopyPosition(boxReach_);
    left_ = remaining_;
    // go_: per kind, the cats that can walk into a box wanting that kind; it only grows, as boxes
    // are widened. toTest_: the unfinished boxes whose cats changed since they were last tested.
    go_.assign(static_cast<std::size_t>(KindCount()) * words, 0);
    toTest_.clear();
    unfinished_.assign(boxCells_.size(), 0);
    int open = 0;
    auto widen = [&](int b) {
        const auto into = relaxed_.CatsInto(b);
        for (int e = entryBegin_[b]; e < entryBegin_[b + 1]; ++e) {
            if (demand_[e].count == 0)
                continue;
            std::uint64_t* go = go_.data() + static_cast<std::size_t>(demand_[e].id) * words;
            for (std::size_t w = 0; w < words; ++w)
                go[w] |= into[w];
        }
        if (unfinished_[b] == 1) {
            unfinished_[b] = 2;  // waiting in toTest_
            toTest_.push_back(b);
        }
    };
    for (int b = 0; b < BoxCount(); ++b) {
        if (openDemand_[b] == 0)
            continue;
        unfinished_[b] = 1;
        ++open;
        widen(b);
    }
    for (bool progress = true; progress;) {
        progress = false;
        // Every cat that can walk into a box wanting its kind leaves; all of them at once.
        stack_.clear();
        for (int k = 0; k < KindCount(); ++k) {
            for (std::size_t w = 0; w < words; ++w) {
                std::uint64_t& left = left_[w];
                const std::uint64_t leaving = go_[k * words + w] & kindCats_[k * words + w] & left;
                left &= ~leaving;
                for (std::uint64_t bits = leaving; bits != 0; bits &= bits - 1)
                    stack_.push_back(catCell_[static_cast<int>(w * 64) + std::countr_zero(bits)]);
            }
        }
        if (!stack_.empty()) {
            relaxed_.Free(stack_, false);
            for (int b : relaxed_.Widened())
                widen(b);
            progress = true;
        }
        // Every box that enough cats of each kind it wants can walk into is finished.
        stack_.clear();
        // Cats still out that can walk into the box and are of demand entry e's kind.
        const auto CanReach = [&](std::span<const std::uint64_t> into, int e) {
            int can = 0;
            const std::uint64_t* kind = kindCats_.data() + static_cast<std::size_t>(demand_[e].id) * words;
            for (std::size_t w = 0; w < words; ++w)
                can += CountBits(into[w] & kind[w] & remaining_[w]);
            return can;
        };
        for (int b : toTest_) {
            unfinished_[b] = 1;
            const auto into = relaxed_.CatsInto(b);
            int least = 1 << 20;
            for (int e = entryBegin_[b]; e < entryBegin_[b + 1] && least >= 0; ++e) {
                if (demand_[e].count == 0)
                    continue;
                least = std::min(least, CanReach(into, e) - demand_[e].count);
            }
            if (least < 0)
                continue;
            unfinished_[b] = 0;
            --open;
            stack_.insert(stack_.end(), boxCells_[b].begin(), boxCells_[b].end());
            if (clearing) {
                // What the box counted when it was finished (rule 7 in solver.hpp).
                for (int e = entryBegin_[b]; e < entryBegin_[b + 1]; ++e) {
                    if (demand_[e].count > 0)
                        clearing->spare[e] = CanReach(into, e) - demand_[e].count;
                }
                for (std::size_t w = 0; w < words; ++w)
                    clearing->into[static_cast<std::size_t>(b) * words + w] = into[w];
            }
        }
        toTest_.clear();
        if (!stack_.empty()) {
            relaxed_.Free(stack_, false);
            for (int b : relaxed_.Widened())
                widen(b);
            progress = true;
        }
    }
    return (open == 0 || !balanced_) &&
           std::all_of(left_.begin(), left_.end(), [](std::uint64_t w) { return w == 0; });
}

bool LevelModel::MayAllBeSentPlain() const {
    std::vector<bool> left(CatCount()), unfinished(BoxCount());
    for (int c = 0; c < CatCount(); ++c)
        left[c] = CatRemains(c);
    for (int b = 0; b < BoxCount(); ++b)
        unfinished[b] = openDemand_[b] > 0;
    game::board_core::FreeCells free;
    FreeCellsNow(free);
    game::board_core::Reach reach;
    auto walksIn = [&](int cat, int box) {
        reach.Build(shape_, free);
        reach.Ask(boxCells_[box], boxCells_[box]);
        return reach.CanWalkIn(catCell_[cat]);
    };
    for (bool progress = true; progress;) {
        progress = false;
        for (int c = 0; c < CatCount(); ++c) {
            for (int b = 0; b < BoxCount() && left[c]; ++b) {
                if (Demand(b, catKind_[c]) > 0 && walksIn(c, b)) {
                    left[c] = false;
                    free[catCell_[c]] = 1;
                    progress = true;
                }
            }
        }
        for (int b = 0; b < BoxCount(); ++b) {
            if (!unfinished[b])
                continue;
            bool fills = true;
            for (int k = 0; k < KindCount(); ++k) {
                int can = 0;
                for (int c = 0; c < CatCount(); ++c)
                    can += CatRemains(c) && catKind_[c] == k && walksIn(c, b) ? 1 : 0;
                fills = fills && can >= Demand(b, k);
            }
            if (fills) {
                unfinished[b] = false;
                for (int cell : boxCells_[b])
                    free[cell] = 1;
                progress = true;
            }
        }
    }
    return std::none_of(left.begin(), left.end(), [](bool l) { return l; }) &&
           (!balanced_ || std::none_of(unfinished.begin(), unfinished.end(), [](bool u) { return u; }));
}

void LevelModel::Reset() {
    remaining_.assign((catCell_.size() + 63) / 64, 0);
    for (int c = 0; c < CatCount(); ++c)
        remaining_[c >> 6] |= std::uint64_t{1} << (c & 63);
    remainingCount_ = CatCount();
    catAtCell_.assign(cells_, -1);
    for (int c = 0; c < CatCount(); ++c)
        catAtCell_[catCell_[c]] = c;
    demand_ = entryInitial_;
    openDemand_.assign(boxCells_.size(), 0);
    for (int b = 0; b < BoxCount(); ++b) {
        for (int e = entryBegin_[b]; e < entryBegin_[b + 1]; ++e)
            openDemand_[b] += demand_[e].count;
    }
    const std::size_t words = remaining_.size();
    wantedCats_.assign(boxCells_.size() * words, 0);
    for (int b = 0; b < BoxCount(); ++b) {
        for (int e = entryBegin_[b]; e < entryBegin_[b + 1]; ++e)
            SetWanted(b, demand_[e].id, demand_[e].count > 0);
    }
    FreeCellsNow(free_);
    boxReach_.Build(shape_, free_, boxCells_, catCell_);
}

void LevelModel::SetWanted(int box, int kind, bool wanted) {
    const std::size_t words = remaining_.size();
    std::uint64_t* into = wantedCats_.data() + static_cast<std::size_t>(box) * words;
    const std::uint64_t* cats = kindCats_.data() + static_cast<std::size_t>(kind) * words;
    for (std::size_t w = 0; w < words; ++w)
        into[w] = wanted ? into[w] | cats[w] : into[w] & ~cats[w];
}

int LevelModel::DemandEntry(int box, int kind) const {
    return boxKindEntry_[box * KindCount() + kind];
}

int LevelModel::Demand(int box, int kind) const {
    const int e = DemandEntry(box, kind);
    return e < 0 ? 0 : demand_[e].count;
}

bool LevelModel::CellFree(int cell) const {
    const int box = cellBox_[cell];
    return game::board_core::IsFree(rock_[cell], catAtCell_[cell] >= 0, box >= 0 && openDemand_[box] > 0);
}

void LevelModel::FreeCellsNow(game::board_core::FreeCells& out) const {
    out.resize(static_cast<std::size_t>(cells_));
    for (int cell = 0; cell < cells_; ++cell)
        out[static_cast<std::size_t>(cell)] = CellFree(cell) ? 1 : 0;
}

bool LevelModel::HasRoom(int box, int kind) const {
    // Pointer and count: the browser build's C++ library has no span from an iterator pair.
    const std::size_t begin = std::size_t(entryBegin_[box]), end = std::size_t(entryBegin_[box + 1]);
    return game::board_core::HasRoomFor({demand_.data() + begin, end - begin}, openDemand_[box], kind);
}

void LevelModel::AvailableMoves(std::vector<Move>& out) const {
    out.clear();
    // Per open box: the cats that can walk into it, still on the board, of a kind it has room for;
    // bit order is level order.
    const std::size_t words = remaining_.size();
    if (words == 1) {
        // One word of cats (every shipped level): each box's cats first, then the list written in one
        // go rather than move by move (the list is made at every search state).
        // A finished box wants no kind, so it offers no cat.
        moveBits_.resize(boxCells_.size());
        std::size_t total = 0;
        for (int b = 0; b < BoxCount(); ++b) {
            const auto i = static_cast<std::size_t>(b);
            const std::uint64_t bits = boxReach_.CatsInto(b)[0] & remaining_[0] & wantedCats_[i];
            total += bits != 0 ? static_cast<std::size_t>(CountBits(bits)) : 0;
            moveBits_[i] = bits;
        }
        out.resize(total);
        Move* next = out.data();
        for (int b = 0; b < BoxCount(); ++b) {
            for (std::uint64_t bits = moveBits_[static_cast<std::size_t>(b)]; bits != 0; bits &= bits - 1)
                *next++ = {std::countr_zero(bits), b};
        }
        return;
    }
    for (int b = 0; b < BoxCount(); ++b) {
        const std::span<const std::uint64_t> into = boxReach_.CatsInto(b);
        const std::uint64_t* wanted = wantedCats_.data() + static_cast<std::size_t>(b) * words;
        for (std::size_t w = 0; w < words; ++w) {
            for (std::uint64_t bits = into[w] & remaining_[w] & wanted[w]; bits != 0; bits &= bits - 1)
                out.push_back({static_cast<int>(w * 64) + std::countr_zero(bits), b});
        }
    }
}

bool LevelModel::IsAllowed(Move move) const {
    if (move.cat < 0 || move.cat >= CatCount() || move.box < 0 || move.box >= BoxCount())
        return false;
    if (!CatRemains(move.cat) || !HasRoom(move.box, catKind_[move.cat]))
        return false;
    // Built afresh from the position, apart from the reach the move list keeps up to date.
    FreeCellsNow(free_);
    plainReach_.Build(shape_, free_);
    plainReach_.Ask(boxCells_[move.box], boxCells_[move.box]);
    return plainReach_.CanWalkIn(catCell_[move.cat]);
}

void LevelModel::Apply(Move move) {
    remaining_[move.cat >> 6] &= ~(std::uint64_t{1} << (move.cat & 63));
    --remainingCount_;
    catAtCell_[catCell_[move.cat]] = -1;
    if (--demand_[DemandEntry(move.box, catKind_[move.cat])].count == 0)
        SetWanted(move.box, catKind_[move.cat], false);
    // The cat's cell is free now (nothing else stands there), and so are a finished box's cells.
    freed_.assign(1, catCell_[move.cat]);
    if (--openDemand_[move.box] == 0)
        freed_.insert(freed_.end(), boxCells_[move.box].begin(), boxCells_[move.box].end());
    boxReach_.Free(freed_);
}

void LevelModel::Undo(Move move) {
    remaining_[move.cat >> 6] |= std::uint64_t{1} << (move.cat & 63);
    ++remainingCount_;
    catAtCell_[catCell_[move.cat]] = move.cat;
    if (demand_[DemandEntry(move.box, catKind_[move.cat])].count++ == 0)
        SetWanted(move.box, catKind_[move.cat], true);
    ++openDemand_[move.box];
    boxReach_.Undo();
}

void LevelModel::Key(std::string& out) const {
    out.clear();
    out.reserve(remaining_.size() * 8 + demand_.size() * 2);
    for (std::uint64_t word : remaining_) {
        for (int i = 0; i < 8; ++i)
            out.push_back(static_cast<char>((word >> (8 * i)) & 0xff));
    }
    for (const game::CatIdCountPair& entry : demand_) {
        const int d = entry.count;
        out.push_back(static_cast<char>(d & 0xff));
        out.push_back(static_cast<char>((d >> 8) & 0xff));
    }
}

}  // namespace solver
