// The level solver's search (depth first with a memory of dead positions) and its difficulty figures.
// The pruning rules and why they are sound are set out in solver.hpp.
#include "solver/solver.hpp"

#include <algorithm>
#include <set>
#include <string>
#include <unordered_set>
#include <utility>

namespace solver {

namespace {

enum class Outcome { Solved, Dead, OutOfBudget };

class Search {
public:
    explicit Search(LevelModel& model) : model_(model) {}

    /// Searches from the model's current position; on Solved, Path() holds the moves from there. The
    /// model is back in the same position afterwards.
    Outcome Run(std::size_t budget) {
        budget_ = budget;
        used_ = 0;
        path_.clear();
        return Visit(0);
    }

    const std::vector<Move>& Path() const { return path_; }
    std::size_t Expanded() const { return total_; }

private:
    Outcome Visit(std::size_t depth) {
        if (model_.Solved())
            return Outcome::Solved;
        model_.Key(key_);
        if (dead_.count(key_))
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
        ranked_.clear();
        for (const Move& m : moves) {
            int possible = 0;
            for (int b = 0; b < model_.BoxCount(); ++b) {
                if (model_.Demand(b, model_.CatKind(m.cat)) > 0 && model_.CanEverReach(m.cat, b))
                    ++possible;
            }
            if (possible == 1) {
                moves.assign(1, m);
                ranked_.clear();
                break;
            }
            // Rule 5: completing moves first, then cats with the fewest possible boxes.
            const bool completes = model_.Demand(m.box, model_.CatKind(m.cat)) == 1 && OpenDemand(m.box) == 1;
            ranked_.push_back({(completes ? 0 : 1000) + possible, static_cast<int>(ranked_.size())});
        }
        if (!ranked_.empty()) {
            std::stable_sort(ranked_.begin(), ranked_.end());
            std::vector<Move> ordered;
            ordered.reserve(moves.size());
            for (const auto& r : ranked_)
                ordered.push_back(moves[r.second]);
            moves = std::move(ordered);
        }

        bool outOfBudget = false;
        for (std::size_t i = 0; i < moves_[depth].size(); ++i) {
            const Move m = moves_[depth][i];
            model_.Apply(m);
            path_.push_back(m);
            const Outcome o = Visit(depth + 1);
            model_.Undo(m);
            if (o == Outcome::Solved) {
                // Path holds the moves from the root; this frame's move sits at index depth.
                return o;
            }
            path_.pop_back();
            if (o == Outcome::OutOfBudget) {
                outOfBudget = true;
                break;
            }
        }
        if (outOfBudget)
            return Outcome::OutOfBudget;
        model_.Key(key_);
        return MarkDead();
    }

    Outcome MarkDead() {
        dead_.insert(key_);
        return Outcome::Dead;
    }

    int OpenDemand(int box) const {
        int sum = 0;
        for (int k = 0; k < model_.KindCount(); ++k)
            sum += model_.Demand(box, k);
        return sum;
    }

    LevelModel& model_;
    std::unordered_set<std::string> dead_;
    std::string key_;
    std::vector<std::vector<Move>> moves_;
    std::vector<std::pair<int, int>> ranked_;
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
    Search search(model);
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

    const Outcome outcome = search.Run(options.stateBudget);
    result.verdict = outcome == Outcome::Solved ? Verdict::Solvable
                     : outcome == Outcome::Dead ? Verdict::Unsolvable
                                                : Verdict::Unknown;
    if (outcome == Outcome::Solved)
        result.solution = search.Path();

    if (options.analyseFirstMoves && result.verdict != Verdict::Unknown) {
        for (const Move& m : first) {
            model.Apply(m);
            const Outcome o = search.Run(options.firstMoveBudget);
            model.Undo(m);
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
