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
// So the sequence stays exactly as the rule reads, and the fold is made cheap instead:
// - Only an entry that beats the head can ever replace it, and every later pick of the fold beats the
//   head too (the costs only get smaller along the fold). So the list keeps, beside the entries, its
//   head's rivals: the places of the entries that beat the head, in list order, and a fold runs over
//   the rivals only. They are a few of the entries (about 3 of 16 on a 20 by 20 board, 12 of 257 on
//   256 by 256). Appends and cost updates keep the rivals up to date; a new head collects its own.
// - Collecting rivals is a search over two flat arrays (the entries' fCosts and hCosts), eight entries
//   per round where the processor has vector compares. Every block of 64 entries keeps a lower bound
//   of its fCosts and of its hCosts; a block whose bound on fCost is greater than the head's, or whose
//   bound on hCost is not smaller, holds no rival and is skipped. A bound may be lower than the
//   block's true least (after a take, or a raised cost): that only opens a block for nothing.
// - A taken entry is not shifted out but left as a gap with both costs at the largest integer, which
//   never replaces a pick. Gaps at the end are dropped at once; the rest are squeezed out, order kept,
//   once they outnumber the live entries.
// Each node's slot is kept, so membership and cost updates are direct, and marks carry the number of
// the search that set them, so nothing is cleared between searches. Nothing is allocated once the
// buffers have grown to the largest search.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
        if (search_ >= std::numeric_limits<std::uint32_t>::max() - 2) {
            std::fill(mark_.begin(), mark_.end(), 0);
            search_ = 0;
        }
        search_ += 2;
        size_ = 0;
        head_ = 0;
        live_ = 0;
        rivals_.clear();
    }

    bool empty() const { return live_ == 0; }
    /// The node is in the list.
    bool Contains(std::size_t id) const { return mark_[id] == search_; }
    /// The node's mark: equal to OpenMark() while in the list, ClosedMark() once taken in this search
    /// (the search's closed set), anything else before.
    std::uint32_t MarkOf(std::size_t id) const { return mark_[id]; }
    std::uint32_t OpenMark() const { return search_; }
    std::uint32_t ClosedMark() const { return search_ + 1; }

    /// Adds a node at the end.
    void Append(std::size_t id, Node* node, std::int32_t fCost, std::int32_t hCost) {
        const std::size_t at = size_++;
        if (f_.size() < size_ + kLanes) {
            // Room for the entry and for one whole vector read past it.
            const std::size_t grown = std::max<std::size_t>(2 * f_.size(), 64);
            f_.resize(grown, kGap);
            h_.resize(grown, kGap);
            entry_.resize(grown);
            blockF_.resize(grown / kBlock + 1, kGap);
            blockH_.resize(grown / kBlock + 1, kGap);
        }
        mark_[id] = search_;
        slot_[id] = static_cast<std::uint32_t>(at);
        f_[at] = fCost;
        h_[at] = hCost;
        entry_[at] = {node, static_cast<std::uint32_t>(id)};
        ++live_;
        const std::size_t block = at / kBlock;
        if (at % kBlock == 0) {
            blockF_[block] = fCost;
            blockH_[block] = hCost;
        } else {
            blockF_[block] = std::min(blockF_[block], fCost);
            blockH_[block] = std::min(blockH_[block], hCost);
        }
        if (at != head_ && BeatsHead(at))
            rivals_.push_back(static_cast<std::uint32_t>(at));
    }

    /// New costs for a node already in the list; it keeps its place.
    void UpdateCosts(std::size_t id, std::int32_t fCost, std::int32_t hCost) {
        const std::size_t at = slot_[id];
        f_[at] = fCost;
        h_[at] = hCost;
        const std::size_t block = at / kBlock;
        blockF_[block] = std::min(blockF_[block], fCost);
        blockH_[block] = std::min(blockH_[block], hCost);
        if (at == head_) {
            FindRivals();
            return;
        }
        const auto place = std::lower_bound(rivals_.begin(), rivals_.end(), static_cast<std::uint32_t>(at));
        const bool rival = place != rivals_.end() && *place == at;
        if (BeatsHead(at) && !rival)
            rivals_.insert(place, static_cast<std::uint32_t>(at));
        else if (!BeatsHead(at) && rival)
            rivals_.erase(place);
    }

    /// Removes and returns the entry the rule picks. The list must not be empty.
    Node* TakeBest() {
        std::size_t pick = head_, rival = kNone;
        std::int32_t pickF = f_[pick], pickH = h_[pick];
        const std::size_t rivals = rivals_.size();
        for (std::size_t r = 0; r < rivals; ++r) {
            const std::size_t at = rivals_[r];
            const std::int32_t f = f_[at], h = h_[at];
            const bool beats = (f <= pickF) & (h < pickH);
            pick = beats ? at : pick;
            pickF = beats ? f : pickF;
            pickH = beats ? h : pickH;
            rival = beats ? r : rival;
        }
        if (rival != kNone)
            rivals_.erase(rivals_.begin() + static_cast<std::ptrdiff_t>(rival));
        Node* taken = entry_[pick].node;
        mark_[entry_[pick].id] = ClosedMark();
        f_[pick] = kGap;
        h_[pick] = kGap;
        --live_;
        if (live_ == 0) {
            size_ = 0;
            head_ = 0;
        } else {
            while (f_[size_ - 1] == kGap && h_[size_ - 1] == kGap)
                --size_;
            if (pick == head_) {
                while (f_[head_] == kGap && h_[head_] == kGap)
                    ++head_;
                // Gaps are dropped once they outnumber the live entries, so the scans stay short.
                if (size_ - head_ - live_ > live_ + kSqueezeSlack)
                    Squeeze();
                FindRivals();
            } else if (size_ - head_ - live_ > live_ + kSqueezeSlack) {
                Squeeze();
                FindRivals();
            }
        }
        return taken;
    }

private:
    static constexpr std::int32_t kGap = std::numeric_limits<std::int32_t>::max();
    static constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
    static constexpr std::size_t kBlock = 64;  ///< entries per bound; a multiple of kLanes
    static constexpr std::size_t kLanes = 8;   ///< entries per vector round
    static constexpr std::size_t kSqueezeSlack = 32;

    struct Entry {
        Node* node;
        std::uint32_t id;
    };

    /// Entry `at` beats the head: it would replace the head as the pick.
    bool BeatsHead(std::size_t at) const { return f_[at] <= f_[head_] && h_[at] < h_[head_]; }

    /// Collects the head's rivals afresh.
    void FindRivals() {
        rivals_.clear();
        const std::int32_t f = f_[head_], h = h_[head_];
        for (std::size_t at = FirstBeating(head_ + 1, f, h); at != kNone; at = FirstBeating(at + 1, f, h))
            rivals_.push_back(static_cast<std::uint32_t>(at));
    }

    /// The first entry in [from, size_) with fCost <= f and hCost < h, or kNone.
    std::size_t FirstBeating(std::size_t from, std::int32_t f, std::int32_t h) const {
        while (from < size_) {
            const std::size_t block = from / kBlock;
            const std::size_t end = std::min(size_, (block + 1) * kBlock);
            if (blockF_[block] <= f && blockH_[block] < h) {
                const std::size_t found = FirstBeatingIn(from, end, f, h);
                if (found != kNone)
                    return found;
            }
            from = end;
        }
        return kNone;
    }

    /// FirstBeating within [from, end), both inside one block.
    std::size_t FirstBeatingIn(std::size_t from, std::size_t end, std::int32_t f, std::int32_t h) const {
#if defined(__SSE2__)
        // Eight entries per round, from a multiple of eight; the lanes before `from` are masked off,
        // and a hit at or past `end` (stale values beyond the list) does not count. The arrays reach
        // kLanes past size_.
        const __m128i fMax = _mm_set1_epi32(f), hBound = _mm_set1_epi32(h);
        std::size_t at = from - from % kLanes;
        unsigned skip = (1u << (from - at)) - 1u;
        for (; at < end; at += kLanes) {
            const auto* fs = reinterpret_cast<const __m128i*>(f_.data() + at);
            const auto* hs = reinterpret_cast<const __m128i*>(h_.data() + at);
            const __m128i low = _mm_andnot_si128(_mm_cmpgt_epi32(_mm_loadu_si128(fs), fMax),
                                                 _mm_cmpgt_epi32(hBound, _mm_loadu_si128(hs)));
            const __m128i high = _mm_andnot_si128(_mm_cmpgt_epi32(_mm_loadu_si128(fs + 1), fMax),
                                                  _mm_cmpgt_epi32(hBound, _mm_loadu_si128(hs + 1)));
            const unsigned lanes = static_cast<unsigned>(_mm_movemask_epi8(
                                       _mm_packs_epi16(_mm_packs_epi32(low, high), _mm_setzero_si128()))) &
                                   ~skip;
            skip = 0;
            if (lanes != 0) {
                const std::size_t found = at + static_cast<std::size_t>(__builtin_ctz(lanes));
                return found < end ? found : kNone;
            }
        }
        return kNone;
#else
        for (std::size_t i = from; i < end; ++i) {
            if (f_[i] <= f && h_[i] < h)
                return i;
        }
        return kNone;
#endif
    }

    /// Drops the gaps, keeping the order of the live entries, and recomputes the block bounds.
    void Squeeze() {
        std::size_t out = 0;
        for (std::size_t i = head_; i < size_; ++i) {
            if (f_[i] == kGap && h_[i] == kGap)
                continue;
            f_[out] = f_[i];
            h_[out] = h_[i];
            entry_[out] = entry_[i];
            slot_[entry_[out].id] = static_cast<std::uint32_t>(out);
            ++out;
        }
        size_ = out;
        head_ = 0;
        for (std::size_t block = 0; block * kBlock < size_; ++block) {
            const std::size_t begin = block * kBlock, end = std::min(size_, begin + kBlock);
            blockF_[block] = *std::min_element(f_.begin() + static_cast<std::ptrdiff_t>(begin),
                                               f_.begin() + static_cast<std::ptrdiff_t>(end));
            blockH_[block] = *std::min_element(h_.begin() + static_cast<std::ptrdiff_t>(begin),
                                               h_.begin() + static_cast<std::ptrdiff_t>(end));
        }
    }

    // Entries [head_, size_) in list order; gaps have both costs at kGap.
    std::vector<std::int32_t> f_;
    std::vector<std::int32_t> h_;
    std::vector<Entry> entry_;
    std::vector<std::int32_t> blockF_;  ///< [block]: no fCost in the block is lower
    std::vector<std::int32_t> blockH_;  ///< [block]: no hCost in the block is lower
    std::size_t size_ = 0;
    std::size_t head_ = 0;  ///< first live entry
    std::size_t live_ = 0;
    std::vector<std::uint32_t> rivals_;  ///< places of the entries that beat the head, in list order
    std::vector<std::uint32_t> mark_;    ///< search_: in the list; search_ + 1: taken
    std::vector<std::uint32_t> slot_;    ///< where the node's entry is
    std::uint32_t search_ = 0;
};

}  // namespace game
