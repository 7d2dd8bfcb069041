// The open list of the path search: an insertion-ordered sequence of nodes waiting to be expanded, and
// the game's rule for which one goes next.
//
// The rule is a left-to-right fold: start with the first entry; each later entry whose fCost is not
// greater and whose hCost is smaller than the current pick becomes the pick. A priority queue cannot
// reproduce it. Take entries in insertion order A(f 10, h 5), B(f 10, h 4), C(f 8, h 4): the fold picks
// A, then B (10 <= 10, 4 < 5), then keeps B (4 < 4 fails). Insert C before B and it picks C (8 <= 10,
// 4 < 5) and keeps it (10 <= 8 fails). Same entries, different picks, and neither pick is the least of
// any key computed from one entry alone: the pick depends on the order.
//
// So the sequence stays exactly as the rule reads, and a summary tree over it makes the fold cheap.
// Every summary entry holds the smallest fCost and the smallest hCost of a block of 16 entries (or of
// 16 blocks below it). While folding, a block whose smallest fCost is greater than the pick's, or whose
// smallest hCost is not smaller, holds no entry that could replace the pick, and the pick only gets
// smaller as the fold goes on, so the whole block is skipped and the result is the plain fold's. Only
// the few blocks that could matter are opened, in order.
//
// A taken entry is not shifted out but left as a gap with both costs at the largest integer: a gap never
// replaces a pick and never lowers a summary. The first live entry is tracked as the fold's start, and
// gaps are squeezed out, order kept, once they outnumber the live entries. Each
// node's slot is kept, so membership and cost updates are direct, and marks carry the number of the
// search that set them, so nothing is cleared between searches. Nothing is allocated once the buffers
// have grown to the largest search.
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
    }

    bool empty() const { return live_ == 0; }
    bool Contains(std::size_t id) const { return mark_[id] == search_; }

    /// Adds a node at the end.
    void Append(std::size_t id, Node* node, std::int32_t fCost, std::int32_t hCost) {
        mark_[id] = search_;
        const std::size_t at = node_.size();
        slot_[id] = static_cast<std::uint32_t>(at);
        fCost_.push_back(fCost);
        hCost_.push_back(hCost);
        node_.push_back({node, id});
        ++live_;
        // The new entry joins the summary of every block above it; a block starts with its first entry.
        std::size_t below = at;
        for (std::size_t level = 0;; ++level) {
            const std::size_t entry = below / kFan;
            if (level == levels_) {
                if (ChildCount(level) <= 1)
                    break;  // what lies below is a single entry: it is the top
                if (levels_ == minF_.size()) {
                    minF_.emplace_back();
                    minH_.emplace_back();
                } else {
                    minF_[levels_].clear();  // storage left from an earlier, taller list
                    minH_[levels_].clear();
                }
                ++levels_;
            }
            auto& f = minF_[level];
            auto& h = minH_[level];
            if (entry == f.size()) {
                // A new top level summarises everything so far; otherwise the block is new.
                if (entry == 0 && below != 0) {
                    f.push_back(SummaryF(level, 0));
                    h.push_back(SummaryH(level, 0));
                } else {
                    f.push_back(fCost);
                    h.push_back(hCost);
                }
            } else {
                f[entry] = std::min(f[entry], fCost);
                h[entry] = std::min(h[entry], hCost);
            }
            below = entry;
        }
    }

    /// New costs for a node already in the list; it keeps its place.
    void UpdateCosts(std::size_t id, std::int32_t fCost, std::int32_t hCost) {
        const std::size_t at = slot_[id];
        fCost_[at] = fCost;
        hCost_[at] = hCost;
        Resummarise(at);
    }

    /// Removes and returns the entry the rule picks. The list must not be empty.
    Node* TakeBest() {
        std::size_t pick = head_;
        std::int32_t pickF = fCost_[head_], pickH = hCost_[head_];
        if (levels_ == 0) {
            FoldLeaves(0, node_.size(), pick, pickF, pickH);
        } else {
            Fold(levels_ - 1, 0, pick, pickF, pickH);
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
            Resummarise(pick);
            while (node_[head_].node == nullptr)
                ++head_;
            // Gaps are dropped once they outnumber the live entries, so blocks stay full.
            if (node_.size() - live_ > live_ + kSqueezeSlack)
                Squeeze();
        }
        return taken;
    }

private:
    static constexpr std::int32_t kGap = std::numeric_limits<std::int32_t>::max();
    static constexpr std::size_t kFan = 16;
    static constexpr std::size_t kSqueezeSlack = 64;

    struct Entry {
        Node* node;  ///< null for a gap
        std::size_t id;
    };

    /// Number of entries that summary level `level` summarises: list entries for level 0, else the
    /// entries of the summary level below.
    std::size_t ChildCount(std::size_t level) const {
        return level == 0 ? node_.size() : minF_[level - 1].size();
    }
    /// Smallest of values[begin, end).
    static std::int32_t Least(const std::vector<std::int32_t>& values, std::size_t begin, std::size_t end) {
        std::int32_t out = kGap;
        for (std::size_t c = begin; c < end; ++c)
            out = std::min(out, values[c]);
        return out;
    }
    const std::vector<std::int32_t>& ChildrenF(std::size_t level) const {
        return level == 0 ? fCost_ : minF_[level - 1];
    }
    const std::vector<std::int32_t>& ChildrenH(std::size_t level) const {
        return level == 0 ? hCost_ : minH_[level - 1];
    }
    std::int32_t SummaryF(std::size_t level, std::size_t entry) const {
        return Least(ChildrenF(level), entry * kFan, std::min(ChildCount(level), (entry + 1) * kFan));
    }
    std::int32_t SummaryH(std::size_t level, std::size_t entry) const {
        return Least(ChildrenH(level), entry * kFan, std::min(ChildCount(level), (entry + 1) * kFan));
    }

    /// Recomputes the summaries above list entry `at` after its costs changed, up to the first level
    /// where nothing changes.
    void Resummarise(std::size_t at) {
        std::size_t entry = at;
        for (std::size_t level = 0; level < levels_; ++level) {
            entry /= kFan;
            const std::int32_t f = SummaryF(level, entry), h = SummaryH(level, entry);
            if (f == minF_[level][entry] && h == minH_[level][entry])
                return;
            minF_[level][entry] = f;
            minH_[level][entry] = h;
        }
    }

    /// Drops the gaps, keeping the order of the live entries, and rebuilds the summaries.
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
        levels_ = 0;
        for (std::size_t level = 0; ChildCount(level) > 1; ++level) {
            if (level == minF_.size()) {
                minF_.emplace_back();
                minH_.emplace_back();
            }
            levels_ = level + 1;
            const std::size_t blocks = (ChildCount(level) + kFan - 1) / kFan;
            minF_[level].resize(blocks);
            minH_[level].resize(blocks);
            for (std::size_t block = 0; block < blocks; ++block) {
                minF_[level][block] = SummaryF(level, block);
                minH_[level][block] = SummaryH(level, block);
            }
        }
    }

    /// The fold over list entries [begin, end), branch-free.
    void FoldLeaves(std::size_t begin, std::size_t end, std::size_t& pick, std::int32_t& pickF,
                    std::int32_t& pickH) const {
        for (std::size_t i = begin; i < end; ++i) {
            const bool replace = (fCost_[i] <= pickF) && (hCost_[i] < pickH);
            pick = replace ? i : pick;
            pickF = replace ? fCost_[i] : pickF;
            pickH = replace ? hCost_[i] : pickH;
        }
    }

    /// The fold over the entries under summary `entry` of `level`, skipping blocks that cannot matter.
    void Fold(std::size_t level, std::size_t entry, std::size_t& pick, std::int32_t& pickF,
              std::int32_t& pickH) const {
        const std::size_t begin = entry * kFan, end = std::min(ChildCount(level), begin + kFan);
        if (level == 0) {
            FoldLeaves(begin, end, pick, pickF, pickH);
            return;
        }
        for (std::size_t c = begin; c < end; ++c) {
            if (minF_[level - 1][c] <= pickF && minH_[level - 1][c] < pickH)
                Fold(level - 1, c, pick, pickF, pickH);
        }
    }

    void Clear() {
        fCost_.clear();
        hCost_.clear();
        node_.clear();
        // The summary levels keep their storage for the next search.
        for (std::size_t level = 0; level < levels_; ++level) {
            minF_[level].clear();
            minH_[level].clear();
        }
        levels_ = 0;
        head_ = 0;
        live_ = 0;
    }

    std::vector<std::int32_t> fCost_;
    std::vector<std::int32_t> hCost_;
    std::vector<Entry> node_;
    std::vector<std::vector<std::int32_t>> minF_;  ///< [level][block]: smallest fCost below
    std::vector<std::vector<std::int32_t>> minH_;  ///< [level][block]: smallest hCost below
    std::size_t levels_ = 0;                       ///< summary levels in use
    std::size_t head_ = 0;                         ///< first live entry
    std::size_t live_ = 0;
    std::vector<std::uint32_t> mark_;  ///< == search_: the node is in the list
    std::vector<std::uint32_t> slot_;  ///< where the node's entry is
    std::uint32_t search_ = 0;
};

}  // namespace game
