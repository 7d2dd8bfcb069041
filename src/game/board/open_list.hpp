// The open list of the path search: an insertion-ordered sequence of nodes waiting to be expanded, and
// the game's rule for which one goes next.
//
// The rule: start with the first entry; each later entry whose fCost is not greater and whose hCost is
// smaller than the current pick becomes the pick. A priority queue cannot reproduce it. Take entries
// in insertion order A(f 10, h 5), B(f 10, h 4), C(f 8, h 4): the scan picks A, then B (10 <= 10,
// 4 < 5), then keeps B (4 < 4 fails). Insert C before B and the scan picks C (8 <= 10, 4 < 5) and keeps
// it (10 <= 8 fails). Same entries, different picks, and neither pick is the least of any key computed
// from one entry alone, insertion number included: the pick depends on the order, so a heap would
// return other paths on some boards.
//
// So the sequence and the scan stay exactly as the rule reads, and the work around them is cheap:
//   - costs sit in two packed arrays beside the node pointers, so the scan walks 8 bytes per entry and
//     picks without branching; an entry's costs are rewritten whenever its node's costs change;
//   - a taken entry is not shifted out but left as a gap with both costs at the largest integer: a gap
//     can never replace a pick (its hCost is never smaller), and the first live entry is tracked, so
//     the scan sees the live entries in the same order as a list with the entry removed. Gaps are
//     squeezed out, order kept, once they outnumber the live entries;
//   - each node's slot is kept, so membership and cost updates are direct, and marks carry the number
//     of the search that set them, so nothing is cleared between searches.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace game {

class Node;

class OpenList {
public:
    /// Empties the list for a new search over `nodeCount` nodes identified 0 to nodeCount - 1.
    void Reset(std::size_t nodeCount) {
        if (mark_.size() != nodeCount) {
            mark_.assign(nodeCount, 0);
            slot_.assign(nodeCount, 0);
        }
        if (search_ == std::numeric_limits<std::uint32_t>::max()) {
            std::fill(mark_.begin(), mark_.end(), 0);
            search_ = 0;
        }
        ++search_;
        Clear();
        live_ = 0;
    }

    bool empty() const { return live_ == 0; }
    bool Contains(std::size_t id) const { return mark_[id] == search_; }

    /// Adds a node at the end.
    void Append(std::size_t id, Node* node, std::int32_t fCost, std::int32_t hCost) {
        mark_[id] = search_;
        slot_[id] = static_cast<std::uint32_t>(node_.size());
        fCost_.push_back(fCost);
        hCost_.push_back(hCost);
        node_.push_back({node, id});
        ++live_;
    }

    /// New costs for a node already in the list; it keeps its place.
    void UpdateCosts(std::size_t id, std::int32_t fCost, std::int32_t hCost) {
        const std::size_t at = slot_[id];
        fCost_[at] = fCost;
        hCost_[at] = hCost;
    }

    /// Removes and returns the entry the rule picks. The list must not be empty.
    Node* TakeBest() {
        std::size_t pick = head_;
        std::int32_t pickF = fCost_[head_], pickH = hCost_[head_];
        const std::size_t size = node_.size();
        for (std::size_t i = head_ + 1; i < size; ++i) {
            // Both tests always, without a branch between them (as integers: clang warns on bool &).
            const bool replace = (int{fCost_[i] <= pickF} & int{hCost_[i] < pickH}) != 0;
            pick = replace ? i : pick;
            pickF = replace ? fCost_[i] : pickF;
            pickH = replace ? hCost_[i] : pickH;
        }
        Node* taken = node_[pick].node;
        mark_[node_[pick].id] = 0;
        fCost_[pick] = kGap;
        hCost_[pick] = kGap;
        node_[pick].node = nullptr;
        --live_;
        if (live_ == 0) {
            Clear();
        } else {
            while (node_[head_].node == nullptr)
                ++head_;
            if (size - live_ > live_ + 8)
                Squeeze();
        }
        return taken;
    }

private:
    static constexpr std::int32_t kGap = std::numeric_limits<std::int32_t>::max();

    struct Entry {
        Node* node;  ///< null for a gap
        std::size_t id;
    };

    void Clear() {
        fCost_.clear();
        hCost_.clear();
        node_.clear();
        head_ = 0;
    }

    void Squeeze() {
        std::size_t out = 0;
        for (std::size_t i = head_; i < node_.size(); ++i) {
            if (node_[i].node == nullptr)
                continue;
            fCost_[out] = fCost_[i];
            hCost_[out] = hCost_[i];
            node_[out] = node_[i];
            slot_[node_[out].id] = static_cast<std::uint32_t>(out);
            ++out;
        }
        fCost_.resize(out);
        hCost_.resize(out);
        node_.resize(out);
        head_ = 0;
    }

    std::vector<std::int32_t> fCost_;
    std::vector<std::int32_t> hCost_;
    std::vector<Entry> node_;
    std::size_t head_ = 0;  ///< first live entry
    std::size_t live_ = 0;
    std::vector<std::uint32_t> mark_;  ///< == search_: the node is in the list
    std::vector<std::uint32_t> slot_;  ///< where the node's entry is
    std::uint32_t search_ = 0;
};

}  // namespace game
