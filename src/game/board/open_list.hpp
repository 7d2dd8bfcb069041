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
//   per round where the processor has vector compares. A full block of 64 entries gets a lower bound
//   of its fCosts and of its hCosts when a search first passes it; a block whose bound on fCost is
//   greater than the head's, or whose bound on hCost is not smaller, holds no rival and is skipped. A
//   bound may be lower than the block's true least (after a take, or a raised cost): that only opens a
//   block for nothing.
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
    OpenList() = default;
    // The state points into the buffers, so a copy points its own state at its own.
    OpenList(const OpenList& other)
        : f_(other.f_),
          h_(other.h_),
          entry_(other.entry_),
          blockF_(other.blockF_),
          blockH_(other.blockH_),
          rival_(other.rival_),
          mark_(other.mark_),
          slot_(other.slot_),
          state_(other.state_) {
        Bind();
    }
    OpenList& operator=(const OpenList& other) {
        if (this != &other) {
            f_ = other.f_;
            h_ = other.h_;
            entry_ = other.entry_;
            blockF_ = other.blockF_;
            blockH_ = other.blockH_;
            rival_ = other.rival_;
            mark_ = other.mark_;
            slot_ = other.slot_;
            state_ = other.state_;
            Bind();
        }
        return *this;
    }

    /// Empties the list for a new search over `nodeCount` nodes identified 0 to nodeCount - 1.
    void Reset(std::size_t nodeCount) {
        if (mark_.size() != nodeCount || f_.empty()) {
            mark_.assign(nodeCount, 0);
            slot_.assign(nodeCount, 0);
            // A search appends each node at most once, so this much room is never outgrown by one.
            Grow(nodeCount);
        }
        if (state_.search_ >= std::numeric_limits<std::uint32_t>::max() - 2) {
            std::fill(mark_.begin(), mark_.end(), 0);
            state_.search_ = 0;
        }
        state_.search_ += 2;
        state_.size_ = 0;
        state_.bounded_ = 0;
        std::fill(f_.begin(), f_.begin() + kLanes, kGap);
        std::fill(h_.begin(), h_.begin() + kLanes, kGap);
        state_.head_ = 0;
        state_.live_ = 0;
        state_.rivals_ = 0;
    }

    bool empty() const { return state_.empty(); }
    /// The node is in the list.
    bool Contains(std::size_t id) const { return mark_[id] == state_.search_; }
    /// The node's mark: equal to OpenMark() while in the list, ClosedMark() once taken in this search
    /// (the search's closed set), anything else before.
    std::uint32_t MarkOf(std::size_t id) const { return mark_[id]; }
    std::uint32_t OpenMark() const { return state_.search_; }
    std::uint32_t ClosedMark() const { return state_.search_ + 1; }

    /// Adds a node at the end.
    void Append(std::size_t id, Node* node, std::int32_t fCost, std::int32_t hCost) {
        // Outside a search (a node appended again after it was taken) the list can outgrow the room.
        if (f_.size() < state_.size_ + 1 + kLanes)
            Grow(2 * f_.size());
        state_.AppendReserved(id, node, fCost, hCost);
    }
    /// New costs for a node already in the list; it keeps its place.
    void UpdateCosts(std::size_t id, std::int32_t fCost, std::int32_t hCost) {
        state_.UpdateCosts(id, fCost, hCost);
    }
    /// Removes and returns the entry the rule picks. The list must not be empty.
    Node* TakeBest() { return state_.TakeBest(); }

    /// The list's working state: plain pointers into the buffers, and the counters. The search copies
    /// it into a local and hands it back (Resume), so that the counters stay in registers: a member
    /// cannot, since every store into the cost arrays might change it as far as the compiler knows.
    /// Between Reset and Resume, the state may append each node of the search once without a check
    /// for room (AppendReserved).
    class State;
    State Snapshot() const;
    void Resume(const State& state);

private:
    static constexpr std::size_t kBlock = 64;  ///< entries per bound; a multiple of kLanes
    static constexpr std::size_t kLanes = 8;   ///< entries per vector round
    static constexpr std::int32_t kGap = std::numeric_limits<std::int32_t>::max();

    struct Entry {
        Node* node;
        std::uint32_t id;
    };

public:
    class State {
    public:
        bool empty() const { return live_ == 0; }
        std::uint32_t MarkOf(std::size_t id) const { return mark_[id]; }
        std::uint32_t OpenMark() const { return search_; }
        std::uint32_t ClosedMark() const { return search_ + 1; }

        /// Adds a node at the end; there must be room (see OpenList::State).
        [[gnu::always_inline]] void AppendReserved(std::size_t id, Node* node, std::int32_t fCost,
                                                   std::int32_t hCost) {
            const std::size_t at = size_++;
            mark_[id] = search_;
            slot_[id] = static_cast<std::uint32_t>(at);
            f_[at] = fCost;
            h_[at] = hCost;
            // Keeps the kLanes places past the end gaps (see CollectRivals).
            f_[at + kLanes] = kGap;
            h_[at + kLanes] = kGap;
            entry_[at] = {node, static_cast<std::uint32_t>(id)};
            if (live_++ == 0) {
                head_ = at;
                headF_ = fCost;
                headH_ = hCost;
            }
            // The new entry's block has no bounds yet (see FindRivals).
            // The head itself never beats the head (its hCost is not smaller than its own), so no test for
            // it; the place is written either way and kept only for a rival.
            rival_[rivals_] = static_cast<std::uint32_t>(at);
            rivals_ += static_cast<std::size_t>((fCost <= headF_) & (hCost < headH_));
        }

        /// New costs for a node already in the list; it keeps its place.
        void UpdateCosts(std::size_t id, std::int32_t fCost, std::int32_t hCost) {
            const std::size_t at = slot_[id];
            f_[at] = fCost;
            h_[at] = hCost;
            if (at < bounded_) {
                const std::size_t block = at / kBlock;
                blockF_[block] = std::min(blockF_[block], fCost);
                blockH_[block] = std::min(blockH_[block], hCost);
            }
            if (at == head_) {
                headF_ = fCost;
                headH_ = hCost;
                FindRivals();
                return;
            }
            std::uint32_t* const begin = rival_;
            std::uint32_t* const end = begin + rivals_;
            std::uint32_t* const place = std::lower_bound(begin, end, static_cast<std::uint32_t>(at));
            const bool rival = place != end && *place == at;
            const bool beats = fCost <= headF_ && hCost < headH_;
            if (beats && !rival) {
                std::copy_backward(place, end, end + 1);
                *place = static_cast<std::uint32_t>(at);
                ++rivals_;
            } else if (!beats && rival) {
                std::copy(place + 1, end, place);
                --rivals_;
            }
        }

        /// Removes and returns the entry the rule picks. The list must not be empty.
        [[gnu::always_inline]] Node* TakeBest() {
            // The fold over the rivals, without branches on the outcome.
            std::size_t pick = head_, taken = kNone;
            std::int32_t pickF = headF_, pickH = headH_;
            const std::uint32_t* const rivals = rival_;
            for (std::size_t r = 0; r < rivals_; ++r) {
                const std::size_t at = rivals[r];
                const std::int32_t f = f_[at], h = h_[at];
                const bool beats = (f <= pickF) & (h < pickH);
                pick = beats ? at : pick;
                pickF = beats ? f : pickF;
                pickH = beats ? h : pickH;
                taken = beats ? r : taken;
            }
            const Entry entry = entry_[pick];
            mark_[entry.id] = ClosedMark();
            f_[pick] = kGap;
            h_[pick] = kGap;
            if (--live_ == 0) {
                size_ = 0;
                bounded_ = 0;
                head_ = 0;
                rivals_ = 0;
                return entry.node;
            }
            while (IsGap(size_ - 1))
                --size_;
            // Appends must land past the bounded blocks.
            bounded_ = std::min(bounded_, size_ - size_ % kBlock);
            if (pick == head_) {
                while (IsGap(head_))
                    ++head_;
                // Gaps are dropped once they outnumber the live entries, so the scans stay short.
                if (size_ - head_ - live_ > live_ + kSqueezeSlack)
                    Squeeze();
                headF_ = f_[head_];
                headH_ = h_[head_];
                FindRivals();
            } else {
                DropRival(taken);
                if (size_ - head_ - live_ > live_ + kSqueezeSlack) {
                    Squeeze();
                    FindRivals();
                }
            }
            return entry.node;
        }

    private:
        friend class OpenList;
        static constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
        static constexpr std::size_t kSqueezeSlack = 32;

        bool IsGap(std::size_t at) const { return f_[at] == kGap && h_[at] == kGap; }

        /// Collects the head's rivals afresh: one pass over the entries after the head, skipping the
        /// blocks whose bounds rule out a rival.
        ///
        /// The bounds of a block are made here, the first time the block is full when a search for
        /// rivals passes it, not kept up by every append: blocks [0, bounded_) have them. An append
        /// lands past them (the end is trimmed back over gaps only after bounded_ has come down to it).
        void FindRivals() {
            rivals_ = 0;
            const std::int32_t f = headF_, h = headH_;
            for (std::size_t from = head_ + 1; from < size_;) {
                const std::size_t block = from / kBlock;
                const std::size_t begin = block * kBlock, end = std::min(size_, begin + kBlock);
                if (end <= bounded_) {
                    if (blockF_[block] <= f && blockH_[block] < h)
                        CollectRivals(from, end, f, h);
                } else {
                    CollectRivals(from, end, f, h);
                    if (begin == bounded_ && end == begin + kBlock) {
                        Bound(block);
                        bounded_ = end;
                    }
                }
                from = end;
            }
        }

        /// Sets the bounds of a full block from its entries.
        void Bound(std::size_t block) {
            const std::size_t begin = block * kBlock;
            blockF_[block] = *std::min_element(f_ + begin, f_ + begin + kBlock);
            blockH_[block] = *std::min_element(h_ + begin, h_ + begin + kBlock);
        }

        /// Adds, in list order, every entry in [from, end) with fCost <= f and hCost < h to the rivals;
        /// the range lies inside one block.
        void CollectRivals(std::size_t from, std::size_t end, std::int32_t f, std::int32_t h) {
#if defined(__SSE2__)
            // Eight entries per round, from a multiple of eight; the lanes before `from` are masked
            // off. Blocks are whole rounds, so only the list's last round reads past `end`, into the
            // kLanes places past the list, which are always gaps.
            const __m128i fMax = _mm_set1_epi32(f), hBound = _mm_set1_epi32(h);
            std::size_t at = from - from % kLanes;
            unsigned skip = (1u << (from - at)) - 1u;
            for (; at < end; at += kLanes) {
                const auto* fs = reinterpret_cast<const __m128i*>(f_ + at);
                const auto* hs = reinterpret_cast<const __m128i*>(h_ + at);
                const __m128i low = _mm_andnot_si128(_mm_cmpgt_epi32(_mm_loadu_si128(fs), fMax),
                                                     _mm_cmpgt_epi32(hBound, _mm_loadu_si128(hs)));
                const __m128i high = _mm_andnot_si128(_mm_cmpgt_epi32(_mm_loadu_si128(fs + 1), fMax),
                                                      _mm_cmpgt_epi32(hBound, _mm_loadu_si128(hs + 1)));
                unsigned lanes = static_cast<unsigned>(_mm_movemask_epi8(
                                     _mm_packs_epi16(_mm_packs_epi32(low, high), _mm_setzero_si128()))) &
                                 ~skip;
                skip = 0;
                for (; lanes != 0; lanes &= lanes - 1)
                    rival_[rivals_++] =
                        static_cast<std::uint32_t>(at + static_cast<std::size_t>(__builtin_ctz(lanes)));
            }
#else
            for (std::size_t i = from; i < end; ++i) {
                if (f_[i] <= f && h_[i] < h)
                    rival_[rivals_++] = static_cast<std::uint32_t>(i);
            }
#endif
        }

        /// Removes the rival at index `r` of the rivals, keeping the order of the others.
        void DropRival(std::size_t r) {
            --rivals_;
#if defined(__SSE2__)
            // Four places per round, front to back, so each read comes before the write over it; the
            // buffer reaches kLanes past the list. A few places at most: cheaper than memmove.
            for (; r < rivals_; r += 4)
                _mm_storeu_si128(reinterpret_cast<__m128i*>(rival_ + r),
                                 _mm_loadu_si128(reinterpret_cast<const __m128i*>(rival_ + r + 1)));
#else
            std::copy(rival_ + r + 1, rival_ + rivals_ + 1, rival_ + r);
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
            std::fill(f_ + out, f_ + out + kLanes, kGap);
            std::fill(h_ + out, h_ + out + kLanes, kGap);
            head_ = 0;
            bounded_ = size_ - size_ % kBlock;
            for (std::size_t block = 0; block * kBlock < bounded_; ++block)
                Bound(block);
        }

        // Entries [head_, size_) in list order; gaps have both costs at kGap.
        std::int32_t* f_ = nullptr;
        std::int32_t* h_ = nullptr;
        Entry* entry_ = nullptr;
        std::int32_t* blockF_ = nullptr;  ///< [block]: no fCost in the block is lower
        std::int32_t* blockH_ = nullptr;  ///< [block]: no hCost in the block is lower
        std::uint32_t* rival_ =
            nullptr;  ///< [0, rivals_): places of the entries that beat the head, in list order
        std::uint32_t* mark_ = nullptr;  ///< search_: in the list; search_ + 1: taken
        std::uint32_t* slot_ = nullptr;  ///< where the node's entry is
        std::size_t size_ = 0;
        std::size_t bounded_ = 0;  ///< blocks before it have bounds; a multiple of kBlock
        std::size_t head_ = 0;     ///< first live entry
        std::size_t live_ = 0;
        std::size_t rivals_ = 0;
        std::int32_t headF_ = 0, headH_ = 0;  ///< the head's costs
        std::uint32_t search_ = 0;
    };

private:
    /// Room for at least `size` entries, and for one whole vector read past them.
    void Grow(std::size_t size) {
        const std::size_t room = std::max<std::size_t>(size, 56) + kLanes;
        f_.resize(room, kGap);
        h_.resize(room, kGap);
        entry_.resize(room);
        rival_.resize(room);
        blockF_.resize(room / kBlock + 1, kGap);
        blockH_.resize(room / kBlock + 1, kGap);
        Bind();
    }
    /// Points the state at the buffers.
    void Bind() {
        state_.f_ = f_.data();
        state_.h_ = h_.data();
        state_.entry_ = entry_.data();
        state_.blockF_ = blockF_.data();
        state_.blockH_ = blockH_.data();
        state_.rival_ = rival_.data();
        state_.mark_ = mark_.data();
        state_.slot_ = slot_.data();
    }

    std::vector<std::int32_t> f_;
    std::vector<std::int32_t> h_;
    std::vector<Entry> entry_;
    std::vector<std::int32_t> blockF_;
    std::vector<std::int32_t> blockH_;
    std::vector<std::uint32_t> rival_;
    std::vector<std::uint32_t> mark_;
    std::vector<std::uint32_t> slot_;
    State state_;
};

inline OpenList::State OpenList::Snapshot() const {
    return state_;
}
inline void OpenList::Resume(const State& state) {
    state_ = state;
}

}  // namespace game
