// Part labelling, the per-question union-find and the reach answer.
#include "game/board/core/reach.hpp"

#include <algorithm>
#include <limits>

namespace game::board_core {

// Flood-fills the free cells into numbered parts, then lays a short-lived union-find over those
// numbers for each question, so one labelling serves many questions. Build or SetFree must be
// followed by Ask before CanWalkIn, which reads the labels, joins and counts Ask left behind and
// never relabels by itself. Stamping marks with the question number lets a new question discard
// the old joins and counts without clearing them. A free mask shorter than the board is padded
// with blocked cells.
void Reach::Build(const BoardShape& shape, FreeCellsView free) {
    shape_ = shape;
    const auto cells = static_cast<std::size_t>(shape.CellCount());
    free_.assign(free.begin(), free.begin() + static_cast<std::ptrdiff_t>(std::min(cells, free.size())));
    free_.resize(cells, 0);
    if (openedMark_.size() != cells) {
        openedMark_.assign(cells, 0);
        openedLabel_.assign(cells, 0);
        targetMark_.assign(cells, 0);
    }
    Label();
}

void Reach::SetFree(int cell, bool free) {
    auto& slot = free_[static_cast<std::size_t>(cell)];
    // Only a real change marks the labels stale, and a run of changes costs a single relabelling
    // at the next Ask.
    if ((slot != 0) != free) {
        slot = free ? 1 : 0;
        dirty_ = true;
    }
}

void Reach::Label() {
    const std::size_t cells = free_.size();
    part_.assign(cells, -1);
    parts_ = 0;
    for (std::size_t start = 0; start < cells; ++start) {
        if (free_[start] == 0 || part_[start] >= 0)
            continue;
        part_[start] = parts_;
        stack_.assign(1, static_cast<int>(start));
        while (!stack_.empty()) {
            const int cell = stack_.back();
            stack_.pop_back();
            shape_.ForEachNeighbour(cell, [&](int n) {
                const auto i = static_cast<std::size_t>(n);
                if (free_[i] != 0 && part_[i] < 0) {
                    // Labelled when pushed, not when popped, so a cell with several neighbours in
                    // the part enters the stack once.
                    part_[i] = parts_;
                    stack_.push_back(n);
                }
            });
        }
        ++parts_;
    }
    // Labels: one per part, one per cell that a question may open.
    const std::size_t labels = static_cast<std::size_t>(parts_) + cells;
    // (Marks are never reset to a number a later question could reuse: ask_ only grows.)
    if (parent_.size() < labels) {
        parent_.resize(labels);
        parentMark_.resize(labels, 0);
        count_.resize(labels);
        countMark_.resize(labels, 0);
    }
    dirty_ = false;
}

int Reach::Find(int label) const {
    // Labels not touched in this question are their own root.
    auto& parent = parent_;
    while (parentMark_[static_cast<std::size_t>(label)] == ask_) {
        const int up = parent[static_cast<std::size_t>(label)];
        if (up == label)
            break;
        label = up;
    }
    return label;
}

void Reach::Union(int a, int b) {
    const int ra = Find(a), rb = Find(b);
    if (ra == rb)
        return;
    // Both roots are stamped before linking. Without the stamp on `ra`, Find would stop there and
    // the join would be lost.
    for (int r : {ra, rb}) {
        if (parentMark_[static_cast<std::size_t>(r)] != ask_) {
            parentMark_[static_cast<std::size_t>(r)] = ask_;
            parent_[static_cast<std::size_t>(r)] = r;
        }
    }
    parent_[static_cast<std::size_t>(ra)] = rb;
}

void Reach::Ask(std::span<const int> opened, std::span<const int> targets) {
    if (dirty_)
        Label();
    // Past the maximum the counter would wrap and meet old marks again, so all marks return to 0
    // and numbering restarts at 1.
    if (ask_ == std::numeric_limits<std::uint32_t>::max()) {
        std::fill(openedMark_.begin(), openedMark_.end(), 0);
        std::fill(targetMark_.begin(), targetMark_.end(), 0);
        std::fill(parentMark_.begin(), parentMark_.end(), 0);
        std::fill(countMark_.begin(), countMark_.end(), 0);
        ask_ = 0;
    }
    ++ask_;
    const int cells = static_cast<int>(free_.size());
    // Opened cells are numbered after the parts: with 3 parts the first gets label 3, the next 4.
    // Free and repeated cells take none, which keeps labels within the size Label reserved.
    int next = parts_;
    for (int c : opened) {
        if (c < 0 || c >= cells || free_[static_cast<std::size_t>(c)] != 0 ||
            openedMark_[static_cast<std::size_t>(c)] == ask_)
            continue;
        openedMark_[static_cast<std::size_t>(c)] = ask_;
        openedLabel_[static_cast<std::size_t>(c)] = next++;
    }
    for (int c : opened) {
        if (c < 0 || c >= cells || openedMark_[static_cast<std::size_t>(c)] != ask_)
            continue;
        const int label = LabelOf(c);
        // An opened cell can bridge parts: label 2 between parts 0 and 1 first goes under 0, then
        // 0 goes under 1, leaving 1 as root of all three.
        shape_.ForEachNeighbour(c, [&](int n) {
            if (Walkable(n))
                Union(label, LabelOf(n));
        });
    }
    // Counting waits until every join is done, because counts are filed by final root. A repeated
    // target counts once, which CanWalkIn's subtraction relies on.
    for (int t : targets) {
        if (t < 0 || t >= cells || targetMark_[static_cast<std::size_t>(t)] == ask_ || !Walkable(t))
            continue;
        targetMark_[static_cast<std::size_t>(t)] = ask_;
        const auto root = static_cast<std::size_t>(Find(LabelOf(t)));
        if (countMark_[root] != ask_) {
            countMark_[root] = ask_;
            count_[root] = 0;
        }
        ++count_[root];
    }
}

bool Reach::CanWalkIn(int start) const {
    if (start < 0 || start >= static_cast<int>(free_.size()))
        return false;
    // A target under the start itself is no walk.
    const bool startCounted = targetMark_[static_cast<std::size_t>(start)] == ask_;
    // -1 matches no root, so nothing is subtracted when the start is not a counted target.
    const int startRoot = startCounted ? Find(LabelOf(start)) : -1;
    bool reached = false;
    shape_.ForEachNeighbour(start, [&](int n) {
        if (reached || !Walkable(n))
            return;
        const int root = Find(LabelOf(n));
        // If the start is the part's only target, 1 - 1 = 0 and the walk fails; with a second
        // target, 2 - 1 = 1 and it succeeds.
        reached = TargetsIn(root) - (root == startRoot ? 1 : 0) > 0;
    });
    return reached;
}

}  // namespace game::board_core
