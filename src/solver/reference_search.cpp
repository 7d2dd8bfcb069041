// The plain search: the solver's algorithm written the simple way (see reference_search.hpp).
#include "solver/reference_search.hpp"

#include <algorithm>
#include <set>
#include <string>
#include <unordered_set>
#include <utility>

namespace solver {

namespace {

// Searches a level depth first on one LevelModel, changed and restored in place, and remembers the
// positions proven dead. ReferenceSolve takes the start figures, searches from the start, then may
// test the other first moves with the same PlainSearch, so later runs reuse earlier proofs. For a
// solvable level it finally replays the solution to measure the choices at each step. Every stage
// relies on the one before it leaving the model at the start position.
enum class Outcome { Solved, Dead, OutOfBudget };

// Every allowed move, boxes in level order and cats in level order within a box.
void PlainMoves(const LevelModel& model, std::vector<Move>& out) {
    out.clear();
    for (int b = 0; b < model.BoxCount(); ++b) {
        for (int c = 0; c < model.CatCount(); ++c) {
            if (model.IsAllowed({c, b}))
                out.push_back({c, b});
        }
    }
}

class PlainSearch {
public:
    PlainSearch(LevelModel& model, bool relaxedClearing) : model_(model), relaxedClearing_(relaxedClearing) {}

    // The budget and path start afresh on each call, but dead_, policy_ and total_ carry over from
    // earlier runs.
    Outcome Run(std::size_t budget) {
        budget_ = budget;
        used_ = 0;
        path_.clear();
        return Visit();
    }

    const std::vector<Move>& Path() const { return path_; }
    std::size_t Expanded() const { return total_; }

private:
    // Leaves the model as it found it on every return. Only a Solved result keeps this frame's
    // move in path_.
    Outcome Visit() {
        if (model_.Solved())
            return Outcome::Solved;
        std::string key;
        model_.Key(key);
        if (dead_.count(key))
            return Outcome::Dead;
        // Asked after the dead lookup, so meeting a known position again costs no budget.
        if (used_ >= budget_)
            return Outcome::OutOfBudget;
        ++used_;
        ++total_;
        if (!model_.MayStillBeSolvable()) {
            dead_.insert(key);
            return Outcome::Dead;
        }
        std::vector<Move> moves;
        PlainMoves(model_, moves);
        if (moves.empty()) {
            dead_.insert(key);
            return Outcome::Dead;
        }
        // Rule 3: a forced cat goes alone; rule 5: completing moves first, then fewest possible boxes.
        std::vector<std::pair<int, int>> ranked;
        for (const Move& m : moves) {
            int possible = 0;
            for (int b = 0; b < model_.BoxCount(); ++b) {
                if (model_.Demand(b, model_.CatKind(m.cat)) > 0 && model_.CanEverReach(m.cat, b))
                    ++possible;
            }
            // With one box left that could take this cat, the other moves can wait, so this one
            // replaces the list. Emptying ranked skips the reordering below, whose indices would
            // point into the old list.
            if (possible == 1) {
                moves.assign(1, m);
                ranked.clear();
                break;
            }
            int open = 0;
            for (int k = 0; k < model_.KindCount(); ++k)
                open += model_.Demand(m.box, k);
            const bool completes = model_.Demand(m.box, model_.CatKind(m.cat)) == 1 && open == 1;
            // A completing move with 3 possible boxes ranks 3 and another move with 2 ranks 1002,
            // so the completing one goes first. The second number is the move's index in moves,
            // which also settles ties in level order.
            ranked.push_back({(completes ? 0 : 1000) + possible, static_cast<int>(ranked.size())});
        }
        if (!ranked.empty()) {
            std::stable_sort(ranked.begin(), ranked.end());
            std::vector<Move> ordered;
            for (const auto& r : ranked)
                ordered.push_back(moves[r.second]);
            moves = std::move(ordered);
        }
        // Rule 7, as the policy says, where some next position is not known dead.
        if (relaxedClearing_ && UnknownNext(moves) > 0 && policy_.Consult() && !model_.MayAllBeSentPlain()) {
            policy_.Pruned(UnknownNext(moves));
            dead_.insert(key);
            return Outcome::Dead;
        }
        for (const Move& m : moves) {
            model_.Apply(m);
            path_.push_back(m);
            const Outcome o = Visit();
            model_.Undo(m);
            // The model is already restored here, but the move stays in path_, so the path reads
            // from the root to the finish.
            if (o == Outcome::Solved)
                return o;
            path_.pop_back();
            // An unfinished subtree proves nothing, so the position is not recorded as dead.
            if (o == Outcome::OutOfBudget)
                return o;
        }
        dead_.insert(key);
        return Outcome::Dead;
    }

    // Next positions not known dead (a finished level counts as not dead).
    int UnknownNext(const std::vector<Move>& moves) {
        int unknown = 0;
        std::string key;
        for (const Move& m : moves) {
            model_.Apply(m);
            model_.Key(key);
            unknown += model_.Solved() || !dead_.count(key) ? 1 : 0;
            model_.Undo(m);
        }
        return unknown;
    }

    LevelModel& model_;
    bool relaxedClearing_;
    RelaxedClearingPolicy policy_;
    std::unordered_set<std::string> dead_;
    std::vector<Move> path_;
    std::size_t budget_ = 0;
    std::size_t used_ = 0;
    // Summed over all runs, unlike used_, which restarts with each.
    std::size_t total_ = 0;
};

}  // namespace

SolveResult ReferenceSolve(const content::LevelData& level, const SolveOptions& options) {
    SolveResult result;
    LevelModel model(level);
    PlainSearch search(model, options.relaxedClearing);
    DifficultyFigures& f = result.figures;
    f.cats = model.CatCount();

    std::vector<Move> first;
    PlainMoves(model, first);
    f.firstMoves = static_cast<int>(first.size());
    std::vector<bool> canMove(model.CatCount(), false);
    for (const Move& m : first)
        canMove[m.cat] = true;
    // Cats without a single allowed move at the start.
    f.boxedInCats = static_cast<int>(std::count(canMove.begin(), canMove.end(), false));

    const Outcome outcome = search.Run(options.stateBudget);
    result.verdict = outcome == Outcome::Solved ? Verdict::Solvable
                     : outcome == Outcome::Dead ? Verdict::Unsolvable
                                                : Verdict::Unknown;
    if (outcome == Outcome::Solved)
        result.solution = search.Path();

    if (options.analyseFirstMoves && result.verdict != Verdict::Unknown) {
        std::set<std::pair<int, int>> inSolution;  // rule 6: moves of the solutions found so far
        for (const Move& s : result.solution)
            inSolution.insert({s.cat, s.box});
        for (const Move& m : first) {
            if (inSolution.count({m.cat, m.box}))
                continue;
            model.Apply(m);
            const Outcome o = search.Run(options.firstMoveBudget);
            model.Undo(m);
            if (o == Outcome::Solved) {
                // This path lacks m itself, which was played outside Run; that does no harm, as
                // the loop has already passed m.
                for (const Move& s : search.Path())
                    inSolution.insert({s.cat, s.box});
            }
            f.deadFirstMoves += o == Outcome::Dead ? 1 : 0;
            f.unknownFirstMoves += o == Outcome::OutOfBudget ? 1 : 0;
        }
    }

    if (result.verdict == Verdict::Solvable) {
        std::vector<Move> moves;
        long movesSum = 0;
        long classesSum = 0;
        f.minClasses = 1 << 30;
        for (const Move& m : result.solution) {
            PlainMoves(model, moves);
            // A class is a box and a kind: three cats of one kind that can enter the same box make
            // 3 moves but 1 class.
            std::set<std::pair<int, int>> classes;
            for (const Move& x : moves)
                classes.insert({x.box, model.CatKind(x.cat)});
            const int n = static_cast<int>(moves.size());
            const int c = static_cast<int>(classes.size());
            movesSum += n;
            classesSum += c;
            f.maxMoves = std::max(f.maxMoves, n);
            f.minClasses = std::min(f.minClasses, c);
            f.forcedSteps += c == 1 ? 1 : 0;
            // Played after counting, so the figures describe the choice the player faces before
            // each step.
            model.Apply(m);
        }
        // At least 1, so an empty solution gives means of 0 instead of dividing by zero.
        const double steps = std::max<std::size_t>(1, result.solution.size());
        f.meanMoves = movesSum / steps;
        f.meanClasses = classesSum / steps;
        // No step lowered the large starting value, so it is replaced.
        if (result.solution.empty())
            f.minClasses = 0;
    }
    result.statesExpanded = search.Expanded();
    return result;
}

}  // namespace solver
