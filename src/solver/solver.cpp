// The level solver's search (depth first with a memory of dead positions) and its difficulty figures.
// The pruning rules and why they are sound are set out in solver.hpp.
#include "solver/solver.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>
#include <set>
#include <utility>

namespace solver {

namespace {

enum class Outcome { Solved, Dead, OutOfBudget };

/// A position packed into 64-bit words, changed in place by every move, so a key costs nothing to make.
///
/// Where it fits (every shipped level), a number: a bit per cat still on the board, and above them the
/// boxes' open demands as the digits of one number, each in the base of its starting count plus one.
/// Where every kind has as many cats as the boxes want (all the game's levels), that stays so after
/// every move (LevelModel::Balanced), so one box's demand per kind follows from the cats left and the
/// other boxes' demands and is left out. A move subtracts its cat's bit and its demand's digit step.
/// The number's low word holds the digits and as many cat bits as fit; the bits of the last few cats,
/// when they do not fit, make a small high part (the dead set keeps a table of low words for each of its
/// values).
///
/// Otherwise a bit per cat, then every open demand in a field just wide enough for its starting count
/// (no field straddles two words).
class PackedKey {
public:
    /// Most cat bits the number's high part may hold: up to 2^8 tables of low words.
    static constexpr int kMaxHighBits = 8;

    PackedKey(const LevelModel& model, SolveOptions::KeyForm form) : kinds_(model.KindCount()) {
        if (form == SolveOptions::KeyForm::Fields ||
            !PackAsNumber(model, form == SolveOptions::KeyForm::SplitNumber))
            PackInFields(model);
    }

    void Apply(Move m, int kind) {
        if (number_) {
            const Number after = AsNumberAfter(m, kind);
            low_ = after.low;
            high_ = after.high;
            return;
        }
        Word(catBit_[m.cat]) &= ~Bit(catBit_[m.cat]);
        const int at = entryBit_[m.box * kinds_ + kind];
        Word(at) -= Bit(at);
    }
    void Undo(Move m, int kind) {
        if (number_) {
            low_ += catLow_[m.cat] + demandStep_[m.box * kinds_ + kind];
            high_ += catHigh_[m.cat];
            return;
        }
        Word(catBit_[m.cat]) |= Bit(catBit_[m.cat]);
        const int at = entryBit_[m.box * kinds_ + kind];
        Word(at) += Bit(at);
    }

    /// The number's two parts.
    struct Number {
        std::uint64_t low;
        unsigned high;
    };
    /// Whether the key is the number (AsNumber), not the fields (Words).
    bool IsNumber() const { return number_; }
    Number AsNumber() const { return {low_, high_}; }
    /// The number after a move, the key left as it is.
    Number AsNumberAfter(Move m, int kind) const {
        return {low_ - catLow_[m.cat] - demandStep_[m.box * kinds_ + kind], high_ - catHigh_[m.cat]};
    }
    /// How many values the number's high part takes (0 for the fields).
    unsigned HighValues() const { return number_ ? 1u << highBits_ : 0u; }
    const std::vector<std::uint64_t>& Words() const { return words_; }

private:
    /// `split`: the last cats' bits go above the word even where they fit.
    bool PackAsNumber(const LevelModel& model, bool split) {
        const int cats = model.CatCount();
        // The demand left out per kind (only where the cats left say what it is): the one with the
        // largest starting count, which saves most.
        std::vector<int> derived(kinds_, -1);
        if (model.Balanced()) {
            for (int b = 0; b < model.BoxCount(); ++b) {
                for (int k = 0; k < kinds_; ++k) {
                    if (model.Demand(b, k) > 0 &&
                        (derived[k] < 0 || model.Demand(b, k) > model.Demand(derived[k], k)))
                        derived[k] = b;
                }
            }
        }
        // How many values the digits take together, kept below 2^56: a number that big leaves too
        // few cat bits in the low word anyway.
        constexpr std::uint64_t kMaxProduct = std::uint64_t{1} << 56;
        std::uint64_t product = 1;
        std::vector<std::uint64_t> digitUnit(static_cast<std::size_t>(model.BoxCount()) * kinds_, 0);
        for (int b = 0; b < model.BoxCount(); ++b) {
            for (int k = 0; k < kinds_; ++k) {
                const auto base = static_cast<std::uint64_t>(model.Demand(b, k)) + 1;
                if (base == 1 || derived[k] == b)
                    continue;
                if (product > kMaxProduct / base)
                    return false;
                digitUnit[b * kinds_ + k] = product;
                product *= base;
            }
        }
        const int digitBits = std::bit_width(product - 1);
        highBits_ = std::max(cats - (64 - digitBits), split ? std::min(cats, kMaxHighBits) : 0);
        if (highBits_ > kMaxHighBits)
            return false;
        const int lowCats = cats - highBits_;
        catLow_.assign(cats, 0);
        catHigh_.assign(cats, 0);
        for (int c = 0; c < cats; ++c) {
            if (c < lowCats)
                catLow_[c] = std::uint64_t{1} << c;
            else
                catHigh_[c] = 1u << (c - lowCats);
            if (model.CatRemains(c)) {
                low_ += catLow_[c];
                high_ += catHigh_[c];
            }
        }
        // The digits sit above the low word's cat bits; their number stays below 2^digitBits.
        demandStep_.assign(digitUnit.size(), 0);
        for (int b = 0; b < model.BoxCount(); ++b) {
            for (int k = 0; k < kinds_; ++k) {
                const std::size_t e = static_cast<std::size_t>(b) * kinds_ + k;
                demandStep_[e] = digitUnit[e] == 0 ? 0 : digitUnit[e] << lowCats;  // lowCats < 64 here
                low_ += demandStep_[e] * static_cast<std::uint64_t>(model.Demand(b, k));
            }
        }
        number_ = true;
        return true;
    }

    void PackInFields(const LevelModel& model) {
        int bit = 0;
        auto place = [&](int width) {
            if (bit % 64 + width > 64)
                bit = (bit / 64 + 1) * 64;
            const int at = bit;
            bit += width;
            return at;
        };
        catBit_.resize(model.CatCount());
        for (int c = 0; c < model.CatCount(); ++c)
            catBit_[c] = place(1);
        entryBit_.assign(static_cast<std::size_t>(model.BoxCount()) * kinds_, -1);
        for (int b = 0; b < model.BoxCount(); ++b) {
            for (int k = 0; k < kinds_; ++k) {
                const int d = model.Demand(b, k);
                if (d > 0)
                    entryBit_[b * kinds_ + k] = place(std::bit_width(static_cast<unsigned>(d)));
            }
        }
        words_.assign(static_cast<std::size_t>(bit + 63) / 64, 0);
        for (int c = 0; c < model.CatCount(); ++c) {
            if (model.CatRemains(c))
                Word(catBit_[c]) |= Bit(catBit_[c]);
        }
        for (int b = 0; b < model.BoxCount(); ++b) {
            for (int k = 0; k < kinds_; ++k) {
                const int at = entryBit_[b * kinds_ + k];
                if (at >= 0)
                    Word(at) += Bit(at) * static_cast<std::uint64_t>(model.Demand(b, k));
            }
        }
    }

    // Bits are never negative: shifts and masks, not the signed division's fix-ups.
    std::uint64_t& Word(int bit) { return words_[static_cast<unsigned>(bit) >> 6]; }
    static std::uint64_t Bit(int bit) { return std::uint64_t{1} << (static_cast<unsigned>(bit) & 63); }

    int kinds_;
    bool number_ = false;
    std::uint64_t low_ = 0;
    unsigned high_ = 0;
    int highBits_ = 0;
    std::vector<std::uint64_t> catLow_, demandStep_;  // number: what a move subtracts from the low word
    std::vector<unsigned> catHigh_;                   // number: what a move subtracts from the high part
    std::vector<int> catBit_;                         // fields: each cat's bit
    std::vector<int> entryBit_;                       // fields: each demand's lowest bit, -1 for none
    std::vector<std::uint64_t> words_;                // fields
};

/// A set of 64-bit words: open addressing, the word stored as it is and 0 marking an empty slot (the
/// word 0 itself is kept aside), so a probe reads one place. It holds a single empty slot until the
/// first word goes in (the dead set keeps many, most of them never used).
class WordSet {
public:
    bool Contains(std::uint64_t word) const {
        if (word == 0)
            return zeroIn_;
        for (std::size_t i = Hash(word) & mask_;; i = (i + 1) & mask_) {
            if (slots_[i] == word)
                return true;
            if (slots_[i] == 0)
                return false;
        }
    }
    void Insert(std::uint64_t word) {
        if (word == 0) {
            zeroIn_ = true;
            return;
        }
        if ((count_ + 1) * 2 > slots_.size())
            Grow(std::max<std::size_t>(1024, slots_.size() * 2));
        if (Place(word))
            ++count_;
    }

private:
    bool Place(std::uint64_t word) {
        for (std::size_t i = Hash(word) & mask_;; i = (i + 1) & mask_) {
            if (slots_[i] == word)
                return false;
            if (slots_[i] == 0) {
                slots_[i] = word;
                return true;
            }
        }
    }
    void Grow(std::size_t slots) {
        std::vector<std::uint64_t> old = std::move(slots_);
        slots_.assign(slots, 0);
        mask_ = slots - 1;
        for (std::uint64_t word : old) {
            if (word != 0)
                Place(word);
        }
    }
    static std::size_t Hash(std::uint64_t word) {
        word ^= word >> 31;
        word *= 0x9e3779b97f4a7c15ull;
        return static_cast<std::size_t>(word ^ (word >> 29));
    }

    std::vector<std::uint64_t> slots_ = std::vector<std::uint64_t>(1, 0);  // one empty slot to start
    std::size_t mask_ = 0;
    std::size_t count_ = 0;
    bool zeroIn_ = false;
};

/// A set of keys of a fixed number of words, stored flat: open addressing where each slot has a tag
/// byte (0 empty, else 8 bits of the key's hash), so a probe rarely reads a key it does not match; the
/// keys of a big search do not fit the cache, the tags mostly do. Like a WordSet, it holds a single
/// empty slot until the first key goes in.
class WideKeySet {
public:
    explicit WideKeySet(std::size_t width) : width_(width) {}

    bool Contains(const std::uint64_t* key) const {
        const std::size_t h = Hash(key);
        const std::uint8_t tag = Tag(h);
        for (std::size_t i = h & mask_;; i = (i + 1) & mask_) {
            if (tags_[i] == 0)
                return false;
            if (tags_[i] == tag && Equal(key, i))
                return true;
        }
    }
    void Insert(const std::uint64_t* key) {
        if ((count_ + 1) * 2 > tags_.size())
            Grow(std::max<std::size_t>(1024, tags_.size() * 2));
        if (Place(key))
            ++count_;
    }

private:
    // Each word is multiplied by a constant of its own and the products summed, so the words do not
    // wait on each other; a final mix spreads every bit into the top byte (the tag) and the low bits.
    std::size_t Hash(const std::uint64_t* key) const {
        std::uint64_t h = 0;
        for (std::size_t w = 0; w < width_; ++w)
            h += (key[w] ^ (key[w] >> 31)) * (0x9e3779b97f4a7c15ull + 2 * w * 0x632be59bd9b4e019ull);
        h ^= h >> 29;
        h *= 0xbf58476d1ce4e5b9ull;
        return static_cast<std::size_t>(h ^ (h >> 32));
    }
    // The hash's top byte, whatever the width of size_t (32 bits in the browser build).
    static std::uint8_t Tag(std::size_t h) {
        return static_cast<std::uint8_t>((h >> (8 * sizeof(std::size_t) - 8)) | 1);
    }
    bool Place(const std::uint64_t* key) {
        const std::size_t h = Hash(key);
        const std::uint8_t tag = Tag(h);
        for (std::size_t i = h & mask_;; i = (i + 1) & mask_) {
            if (tags_[i] == 0) {
                tags_[i] = tag;
                std::copy(key, key + width_, keys_.get() + i * width_);
                return true;
            }
            if (tags_[i] == tag && Equal(key, i))
                return false;
        }
    }
    bool Equal(const std::uint64_t* key, std::size_t slot) const {
        const std::uint64_t* stored = keys_.get() + slot * width_;
        for (std::size_t w = 0; w < width_; ++w) {
            if (stored[w] != key[w])
                return false;
        }
        return true;
    }
    void Grow(std::size_t slots) {
        std::vector<std::uint8_t> oldTags = std::move(tags_);
        std::unique_ptr<std::uint64_t[]> oldKeys = std::move(keys_);
        tags_.assign(slots, 0);
        // Left unset: a key is only read where its tag says it was written (and zeroing megabytes
        // for the big searches cost more than the lookups they serve).
        keys_.reset(new std::uint64_t[slots * width_]);
        mask_ = slots - 1;
        for (std::size_t i = 0; i < oldTags.size(); ++i) {
            if (oldTags[i] != 0)
                Place(oldKeys.get() + i * width_);
        }
    }

    std::size_t width_;
    std::size_t mask_ = 0;
    std::size_t count_ = 0;
    std::vector<std::uint8_t> tags_ = std::vector<std::uint8_t>(1, 0);  // one empty slot to start
    std::unique_ptr<std::uint64_t[]> keys_;
};

/// The positions proven dead. Keys that are a number (every shipped level) go to a WordSet per value
/// of the number's high part: four in five lookups find their key, and one read of the slot beats a
/// tag and then a key (level_050's proof 2-5% faster than in a WideKeySet). Keys in fields go to a
/// WideKeySet.
class DeadSet {
public:
    explicit DeadSet(const PackedKey& key) : byHigh_(key.HighValues()), wide_(key.Words().size()) {}

    bool Contains(const PackedKey& key) const {
        return key.IsNumber() ? Contains(key.AsNumber()) : wide_.Contains(key.Words().data());
    }
    bool Contains(PackedKey::Number n) const { return byHigh_[n.high].Contains(n.low); }
    void Insert(const PackedKey& key) {
        if (key.IsNumber()) {
            const PackedKey::Number n = key.AsNumber();
            byHigh_[n.high].Insert(n.low);
        } else {
            wide_.Insert(key.Words().data());
        }
    }

private:
    std::vector<WordSet> byHigh_;  // keys that are a number, by their high part
    WideKeySet wide_;              // keys in fields
};

class Search {
public:
    Search(LevelModel& model, const SolveOptions& options)
        : model_(model),
          key_(model, options.keyForm),
          dead_(key_),
          relaxedClearing_(options.relaxedClearing) {
        // The boxes each cat could ever reach (rule 3 counts those that still want its ID).
        everBoxes_.resize(model.CatCount());
        for (int c = 0; c < model.CatCount(); ++c) {
            for (int b = 0; b < model.BoxCount(); ++b) {
                if (model.CanEverReach(c, b) && model.Demand(b, model.CatKind(c)) > 0)
                    everBoxes_[c].push_back(b);
            }
        }
        openDemand_.resize(model.BoxCount());
        for (int b = 0; b < model.BoxCount(); ++b) {
            for (int k = 0; k < model.KindCount(); ++k)
                openDemand_[b] += model.Demand(b, k);
        }
        // Rule 3's count per cat, kept up to date: it changes only when a box runs out of demand for
        // a kind, for the cats of that kind that could ever reach the box.
        possible_.assign(model.CatCount(), 0);
        everCats_.resize(static_cast<std::size_t>(model.BoxCount()) * model.KindCount());
        for (int c = 0; c < model.CatCount(); ++c) {
            for (int b : everBoxes_[c]) {
                everCats_[b * model.KindCount() + model.CatKind(c)].push_back(c);
                ++possible_[c];
            }
        }
    }

    /// Searches from the model's current position; on Solved, Path() holds the moves from there. The
    /// model is back in the same position afterwards.
    Outcome Run(std::size_t budget) {
        budget_ = budget;
        used_ = 0;
        path_.clear();
        return Visit(0, false);
    }

    /// Plays a move on the model and the search's own bookkeeping (for moves made outside Run).
    void Apply(Move m) {
        const int kind = model_.CatKind(m.cat);
        model_.Apply(m);
        key_.Apply(m, kind);
        --openDemand_[m.box];
        if (model_.Demand(m.box, kind) == 0) {
            for (int c : everCats_[m.box * model_.KindCount() + kind])
                --possible_[c];
        }
    }
    void Undo(Move m) {
        const int kind = model_.CatKind(m.cat);
        if (model_.Demand(m.box, kind) == 0) {
            for (int c : everCats_[m.box * model_.KindCount() + kind])
                ++possible_[c];
        }
        model_.Undo(m);
        key_.Undo(m, kind);
        ++openDemand_[m.box];
    }

    const std::vector<Move>& Path() const { return path_; }
    std::size_t Expanded() const { return total_; }

private:
    /// `knownNotDead`: the caller has just looked the position up in the dead set.
    Outcome Visit(std::size_t depth, bool knownNotDead) {
        if (model_.Solved())
            return Outcome::Solved;
        if (!knownNotDead && dead_.Contains(key_))
            return Outcome::Dead;
        if (used_ >= budget_)
            return Outcome::OutOfBudget;
        ++used_;
        ++total_;
        if (!model_.MayStillBeSolvable())
            return MarkDead();
        if (moves_.size() <= depth)
            moves_.resize(depth + 1);
        std::vector<Move>& moves = moves_[depth];
        model_.AvailableMoves(moves);
        if (moves.empty())
            return MarkDead();
        // Rule 3: a cat with a single possible box that it can reach now goes there, alone.
        const auto forced =
            std::find_if(moves.begin(), moves.end(), [&](const Move& m) { return possible_[m.cat] == 1; });
        if (forced != moves.end()) {
            const Move only = *forced;
            moves.assign(1, only);
        }
        // A position whose every next position is already known dead is dead (as the loop below would
        // find, one lookup each). Most positions searched are such, so this is asked before the moves
        // are put in order, which those positions then skip.
        const std::size_t open = FirstNextNotKnownDead(moves);
        if (open == moves.size())
            return MarkDead();
        const std::size_t firstOpen = moves.size() > 1 ? RankMoves(moves, open) : 0;
        if (relaxedClearing_ && !RelaxedClearingHolds(depth, moves, firstOpen))
            return MarkDead();

        for (std::size_t i = firstOpen; i < moves_[depth].size(); ++i) {
            const Move m = moves_[depth][i];
            // A next position already known dead is skipped before the move is played on the model
            // (the visit would answer Dead at once, counting nothing): playing it costs far more than
            // the lookup. A finished level is never in the set, so nothing else changes. The moves
            // before firstOpen were found dead just above, and the set has not shrunk since.
            if (i > firstOpen && NextKnownDead(m))
                continue;
            Apply(m);
            path_.push_back(m);
            const Outcome o = Visit(depth + 1, true);
            Undo(m);
            if (o == Outcome::Solved)
                return o;  // Path holds the moves from the root; this frame's move sits at index depth.
            path_.pop_back();
            if (o == Outcome::OutOfBudget)
                return o;
        }
        return MarkDead();
    }

    // Rule 7 where it pays: see RelaxedClearingPolicy (solver.hpp).
    // Moves before firstOpen are known dead, the one at it is not.
    bool RelaxedClearingHolds(std::size_t depth, const std::vector<Move>& moves, std::size_t firstOpen) {
        if (clearing_.size() <= depth) {
            clearing_.resize(depth + 1);
            clearingValid_.resize(depth + 1, 0);
        }
        if (!policy_.Consult()) {
            clearingValid_[depth] = 0;  // a position below cannot build on this one's clearing
            return true;
        }
        if (MayAllBeSent(depth))
            return true;
        int unknown = 1;
        for (std::size_t i = firstOpen + 1; i < moves.size() && unknown < 2; ++i)
            unknown += NextKnownDead(moves[i]) ? 0 : 1;
        policy_.Pruned(unknown);
        return false;
    }

    // The first move whose next position is not known dead; moves.size() when all of them are.
    std::size_t FirstNextNotKnownDead(const std::vector<Move>& moves) {
        if (model_.RemainingCats() <= 1)
            return 0;  // the next position is the finished level
        std::size_t i = 0;
        while (i < moves.size() && NextKnownDead(moves[i]))
            ++i;
        return i;
    }

    // Rule 5: completing moves first, then cats with the fewest possible boxes, ties in level order (a
    // counting sort: the ranks are few). `open` is the first move in level order whose next position
    // is not known dead; returns the first such move in the new order.
    std::size_t RankMoves(std::vector<Move>& moves, std::size_t open) {
        const int stride = model_.BoxCount() + 1;  // possible_ is at most the number of boxes
        rankStart_.assign(static_cast<std::size_t>(2 * stride) + 1, 0);
        rankOf_.resize(moves.size());
        for (std::size_t i = 0; i < moves.size(); ++i) {
            const Move m = moves[i];
            const int rank = (openDemand_[m.box] == 1 ? 0 : stride) + possible_[m.cat];
            rankOf_[i] = rank;
            ++rankStart_[static_cast<std::size_t>(rank) + 1];
        }
        for (std::size_t r = 1; r < rankStart_.size(); ++r)
            rankStart_[r] += rankStart_[r - 1];
        unranked_.assign(moves.begin(), moves.end());
        rankedFrom_.resize(moves.size());
        std::size_t openAt = 0;
        for (std::size_t i = 0; i < unranked_.size(); ++i) {
            const auto at = static_cast<std::size_t>(rankStart_[static_cast<std::size_t>(rankOf_[i])]++);
            moves[at] = unranked_[i];
            rankedFrom_[at] = i;
            if (i == open)
                openAt = at;
        }
        // The moves before `open` in level order are known dead; those after it have not been asked.
        for (std::size_t at = 0; at < openAt; ++at) {
            if (rankedFrom_[at] > open && !NextKnownDead(moves[at]))
                return at;
        }
        return openAt;
    }

    // Whether the position after a move is in the dead set (the model is left as it is).
    bool NextKnownDead(Move m) {
        const int kind = model_.CatKind(m.cat);
        if (key_.IsNumber())
            return dead_.Contains(key_.AsNumberAfter(m, kind));
        key_.Apply(m, kind);
        const bool dead = dead_.Contains(key_);
        key_.Undo(m, kind);
        return dead;
    }

    // Rule 7, with the clearing carried down: the relaxed clearing of the parent still works for this
    // position when the move made left its box wanting its kind and every other box the clearing
    // finished that wants the kind had a cat of it to spare or did not count the cat sent
    // (LevelModel::ClearingCarriesOver).
    bool MayAllBeSent(std::size_t depth) {
        clearingValid_[depth] = 1;
        if (depth > 0 && clearingValid_[depth - 1] &&
            model_.ClearingCarriesOver(clearing_[depth - 1], path_.back(), clearing_[depth]))
            return true;
        return model_.MayAllBeSent(&clearing_[depth]);
    }

    Outcome MarkDead() {
        dead_.Insert(key_);
        return Outcome::Dead;
    }

    LevelModel& model_;
    PackedKey key_;
    DeadSet dead_;
    bool relaxedClearing_;
    RelaxedClearingPolicy policy_;
    std::vector<std::vector<int>> everBoxes_;
    std::vector<int> openDemand_;
    std::vector<RelaxedClearing> clearing_;   // per depth: how rule 7 cleared the position
    std::vector<char> clearingValid_;         // per depth: whether clearing_ belongs to this path
    std::vector<int> possible_;               // per cat: boxes it could ever reach that want its ID
    std::vector<std::vector<int>> everCats_;  // per box and kind: the cats counting the box as possible
    std::vector<std::vector<Move>> moves_;
    std::vector<int> rankStart_, rankOf_;  // scratch of RankMoves: per rank and per move
    std::vector<Move> unranked_;           // scratch of RankMoves: the moves in level order
    std::vector<std::size_t> rankedFrom_;  // scratch of RankMoves: each place's move in level order
    std::vector<Move> path_;
    std::size_t budget_ = 0;
    std::size_t used_ = 0;
    std::size_t total_ = 0;
};

// Moves and choice classes in the model's position.
std::pair<int, int> CountChoices(const LevelModel& model, std::vector<Move>& scratch) {
    model.AvailableMoves(scratch);
    std::set<std::pair<int, int>> classes;
    for (const Move& m : scratch)
        classes.insert({m.box, model.CatKind(m.cat)});
    return {static_cast<int>(scratch.size()), static_cast<int>(classes.size())};
}

}  // namespace

const char* VerdictName(Verdict verdict) {
    switch (verdict) {
        case Verdict::Solvable:
            return "solvable";
        case Verdict::Unsolvable:
            return "unsolvable";
        case Verdict::Unknown:
            return "unknown";
    }
    return "unknown";
}

SolveResult Solve(const content::LevelData& level, const SolveOptions& options) {
    SolveResult result;
    LevelModel model(level);
    Search search(model, options);
    DifficultyFigures& f = result.figures;
    f.cats = model.CatCount();

    // Start figures.
    std::vector<Move> first;
    model.AvailableMoves(first);
    f.firstMoves = static_cast<int>(first.size());
    std::vector<bool> canMove(model.CatCount(), false);
    for (const Move& m : first)
        canMove[m.cat] = true;
    f.boxedInCats = static_cast<int>(std::count(canMove.begin(), canMove.end(), false));

    // What the total budget leaves for a run of at most `budget` states.
    auto capped = [&](std::size_t budget) {
        if (options.totalBudget == 0)
            return budget;
        return std::min(budget, options.totalBudget - std::min(options.totalBudget, search.Expanded()));
    };
    const Outcome outcome = search.Run(capped(options.stateBudget));
    result.verdict = outcome == Outcome::Solved ? Verdict::Solvable
                     : outcome == Outcome::Dead ? Verdict::Unsolvable
                                                : Verdict::Unknown;
    if (outcome == Outcome::Solved)
        result.solution = search.Path();

    if (options.analyseFirstMoves && result.verdict != Verdict::Unknown) {
        // Rule 6: a first move that some solution found so far makes (the same cat to the same box)
        // is not dead, by rule 3's argument: moving that send to the front keeps the solution valid.
        std::vector<bool> inSolution(static_cast<std::size_t>(model.CatCount()) * model.BoxCount(), false);
        auto note = [&](const std::vector<Move>& moves) {
            for (const Move& s : moves)
                inSolution[s.cat * model.BoxCount() + s.box] = true;
        };
        note(result.solution);
        for (const Move& m : first) {
            if (f.deadFirstMoves >= options.stopAfterDeadFirstMoves)
                break;
            if (inSolution[m.cat * model.BoxCount() + m.box])
                continue;
            if (capped(options.firstMoveBudget) == 0) {
                ++f.unknownFirstMoves;
                continue;
            }
            search.Apply(m);
            const Outcome o = search.Run(capped(options.firstMoveBudget));
            search.Undo(m);
            if (o == Outcome::Solved)
                note(search.Path());
            if (o == Outcome::Dead)
                ++f.deadFirstMoves;
            if (o == Outcome::OutOfBudget)
                ++f.unknownFirstMoves;
        }
    }

    if (result.verdict == Verdict::Solvable) {
        std::vector<Move> scratch;
        long movesSum = 0;
        long classesSum = 0;
        f.minClasses = 1 << 30;
        for (const Move& m : result.solution) {
            const auto [moves, classes] = CountChoices(model, scratch);
            movesSum += moves;
            classesSum += classes;
            f.maxMoves = std::max(f.maxMoves, moves);
            f.minClasses = std::min(f.minClasses, classes);
            if (classes == 1)
                ++f.forcedSteps;
            model.Apply(m);
        }
        const double steps = std::max<std::size_t>(1, result.solution.size());
        f.meanMoves = movesSum / steps;
        f.meanClasses = classesSum / steps;
        if (result.solution.empty())
            f.minClasses = 0;
    }
    result.statesExpanded = search.Expanded();
    return result;
}

bool IsSolution(const content::LevelData& level, const std::vector<Move>& moves) {
    LevelModel model(level);
    for (const Move& m : moves) {
        if (!model.IsAllowed(m))
            return false;
        model.Apply(m);
    }
    return model.Solved();
}

}  // namespace solver
