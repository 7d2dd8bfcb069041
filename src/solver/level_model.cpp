// The solver's level model: the fixed board, the position, and the moves allowed in it.
#include "solver/level_model.hpp"

#include <algorithm>
#include <map>

namespace solver {

LevelModel::LevelModel(const content::LevelData& level) {
    columns_ = level.columns;
    cells_ = level.columns * level.rows;
    neighbours_.assign(cells_ * 4, -1);
    for (int row = 0; row < level.rows; ++row) {
        for (int column = 0; column < level.columns; ++column) {
            const int cell = row * columns_ + column;
            // The game's neighbour order: x - 1, x + 1, z - 1, z + 1.
            if (column > 0)
                neighbours_[cell * 4 + 0] = cell - 1;
            if (column + 1 < level.columns)
                neighbours_[cell * 4 + 1] = cell + 1;
            if (row > 0)
                neighbours_[cell * 4 + 2] = cell - columns_;
            if (row + 1 < level.rows)
                neighbours_[cell * 4 + 3] = cell + columns_;
        }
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
        const int cell = cat.at.row * columns_ + cat.at.column;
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
            const int cell = c.row * columns_ + c.column;
            cells.push_back(cell);
            cellBox_[cell] = static_cast<int>(b);
            occupied[cell] = true;
        }
        boxCells_.push_back(std::move(cells));
        for (const auto& a : box.accepts) {
            entryKind_.push_back(kindOf[a.id]);
            entryInitial_.push_back(a.count);
        }
        entryBegin_.push_back(static_cast<int>(entryKind_.size()));
    }
    // Lookup tables for the move list: a box's entry for a kind, and the cats a box may ever take.
    boxKindEntry_.assign(boxCells_.size() * kindIds_.size(), -1);
    boxCats_.resize(boxCells_.size());
    for (int b = 0; b < BoxCount(); ++b) {
        for (int e = entryBegin_[b]; e < entryBegin_[b + 1]; ++e)
            boxKindEntry_[b * KindCount() + entryKind_[e]] = e;
        for (int c = 0; c < CatCount(); ++c) {
            if (boxKindEntry_[b * KindCount() + catKind_[c]] >= 0)
                boxCats_[b].push_back(c);
        }
    }
    rock_.assign(cells_, false);
    for (int cell = 0; cell < cells_; ++cell) {
        rock_[cell] = level.blocked[cell / columns_][cell % columns_] && !occupied[cell];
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
    std::vector<int> used;
    for (int p : catPart_)
        used.push_back(p);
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

    component_.assign(cells_, -1);
    touched_.assign(cells_ + 1, 0);
    catBoxes_.assign(catCell_.size(), 0);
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
                need_[entryKind_[e] * parts_ + p] -= demand_[e];
        }
    }
    return std::all_of(need_.begin(), need_.end(), [](int n) { return n <= 0; });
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
            openDemand_[b] += demand_[e];
    }
    free_.assign(cells_, 0);
    for (int cell = 0; cell < cells_; ++cell)
        free_[cell] = CellFree(cell) ? 1 : 0;
}

int LevelModel::DemandEntry(int box, int kind) const {
    return boxKindEntry_[box * KindCount() + kind];
}

int LevelModel::Demand(int box, int kind) const {
    const int e = DemandEntry(box, kind);
    return e < 0 ? 0 : demand_[e];
}

bool LevelModel::CellFree(int cell) const {
    if (rock_[cell] || catAtCell_[cell] >= 0)
        return false;
    const int box = cellBox_[cell];
    return box < 0 || openDemand_[box] == 0;
}

void LevelModel::AvailableMoves(std::vector<Move>& out) const {
    out.clear();
    // Label the connected parts of the free cells that touch an open box, flooding from the boxes'
    // neighbours; a cat reaches a box when one of its neighbours is a cell of the box or lies in a part
    // that touches the box. Parts that touch no open box carry no move and stay unlabelled.
    std::fill(component_.begin(), component_.end(), -1);
    int parts = 0;
    partBoxes_.clear();
    const bool masks = BoxCount() <= 64;
    for (int b = 0; b < BoxCount(); ++b) {
        if (openDemand_[b] == 0)
            continue;
        for (int cell : boxCells_[b]) {
            for (int k = 0; k < 4; ++k) {
                const int start = neighbours_[cell * 4 + k];
                if (start < 0 || !free_[start])
                    continue;
                if (component_[start] < 0) {
                    stack_.assign(1, start);
                    component_[start] = parts;
                    while (!stack_.empty()) {
                        const int at = stack_.back();
                        stack_.pop_back();
                        for (int j = 0; j < 4; ++j) {
                            const int n = neighbours_[at * 4 + j];
                            if (n >= 0 && component_[n] < 0 && free_[n]) {
                                component_[n] = parts;
                                stack_.push_back(n);
                            }
                        }
                    }
                    ++parts;
                    partBoxes_.push_back(0);
                }
                if (masks)
                    partBoxes_[component_[start]] |= std::uint64_t{1} << b;
            }
        }
    }
    if (masks) {
        // Each remaining cat's reachable boxes as one mask, then the moves in box order.
        for (int c = 0; c < CatCount(); ++c) {
            if (!CatRemains(c))
                continue;
            std::uint64_t reach = 0;
            const int from = catCell_[c];
            for (int k = 0; k < 4; ++k) {
                const int n = neighbours_[from * 4 + k];
                if (n < 0)
                    continue;
                const int box = cellBox_[n];
                if (box >= 0 && openDemand_[box] > 0)
                    reach |= std::uint64_t{1} << box;
                if (component_[n] >= 0)
                    reach |= partBoxes_[component_[n]];
            }
            catBoxes_[c] = reach;
        }
        for (int b = 0; b < BoxCount(); ++b) {
            if (openDemand_[b] == 0)
                continue;
            for (int c : boxCats_[b]) {
                if (CatRemains(c) && ((catBoxes_[c] >> b) & 1) && demand_[DemandEntry(b, catKind_[c])] > 0)
                    out.push_back({c, b});
            }
        }
        return;
    }
    if (static_cast<int>(touched_.size()) < parts)
        touched_.resize(parts, 0);
    for (int b = 0; b < BoxCount(); ++b) {
        if (openDemand_[b] == 0)
            continue;
        ++stamp_;
        for (int cell : boxCells_[b]) {
            for (int k = 0; k < 4; ++k) {
                const int n = neighbours_[cell * 4 + k];
                if (n >= 0 && component_[n] >= 0)
                    touched_[component_[n]] = stamp_;
            }
        }
        for (int c : boxCats_[b]) {
            if (!CatRemains(c) || demand_[DemandEntry(b, catKind_[c])] == 0)
                continue;
            const int from = catCell_[c];
            for (int k = 0; k < 4; ++k) {
                const int n = neighbours_[from * 4 + k];
                if (n < 0)
                    continue;
                if (cellBox_[n] == b || (component_[n] >= 0 && touched_[component_[n]] == stamp_)) {
                    out.push_back({c, b});
                    break;
                }
            }
        }
    }
}

bool LevelModel::IsAllowed(Move move) const {
    if (move.cat < 0 || move.cat >= CatCount() || move.box < 0 || move.box >= BoxCount())
        return false;
    if (!CatRemains(move.cat) || Demand(move.box, catKind_[move.cat]) == 0)
        return false;
    // A plain flood from the cat's cell; the box's own cells end the search.
    std::vector<bool> seen(cells_, false);
    std::vector<int> todo{catCell_[move.cat]};
    seen[todo[0]] = true;
    while (!todo.empty()) {
        const int cell = todo.back();
        todo.pop_back();
        for (int k = 0; k < 4; ++k) {
            const int n = neighbours_[cell * 4 + k];
            if (n < 0 || seen[n])
                continue;
            if (cellBox_[n] == move.box)
                return true;
            seen[n] = true;
            if (CellFree(n))
                todo.push_back(n);
        }
    }
    return false;
}

void LevelModel::Apply(Move move) {
    remaining_[move.cat >> 6] &= ~(std::uint64_t{1} << (move.cat & 63));
    --remainingCount_;
    catAtCell_[catCell_[move.cat]] = -1;
    free_[catCell_[move.cat]] = 1;
    --demand_[DemandEntry(move.box, catKind_[move.cat])];
    if (--openDemand_[move.box] == 0) {
        for (int cell : boxCells_[move.box])
            free_[cell] = 1;
    }
}

void LevelModel::Undo(Move move) {
    remaining_[move.cat >> 6] |= std::uint64_t{1} << (move.cat & 63);
    ++remainingCount_;
    catAtCell_[catCell_[move.cat]] = move.cat;
    free_[catCell_[move.cat]] = 0;
    ++demand_[DemandEntry(move.box, catKind_[move.cat])];
    if (openDemand_[move.box]++ == 0) {
        for (int cell : boxCells_[move.box])
            free_[cell] = 0;
    }
}

void LevelModel::Key(std::string& out) const {
    out.clear();
    out.reserve(remaining_.size() * 8 + demand_.size() * 2);
    for (std::uint64_t word : remaining_) {
        for (int i = 0; i < 8; ++i)
            out.push_back(static_cast<char>((word >> (8 * i)) & 0xff));
    }
    for (int d : demand_) {
        out.push_back(static_cast<char>(d & 0xff));
        out.push_back(static_cast<char>((d >> 8) & 0xff));
    }
}

}  // namespace solver
