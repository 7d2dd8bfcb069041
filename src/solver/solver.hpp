// The level solver: decides whether a level can be finished without a shuffle, gives one order of
// moves that does it, and measures how hard the level is. The level builder runs it on every level it
// writes; tests and tools can replay its moves with LevelModel.
//
// How the search prunes (each rule is sound: it never turns a solvable position into "unsolvable"):
//
// 1. Freeing is monotone. A move only removes a cat (its cell becomes free) and lowers one demand; a
//    box frees its cells when its demand reaches zero. No move ever blocks a cell, so a move allowed now
//    stays allowed until its cat is sent or its box has no demand left for the cat's ID.
// 2. Dead positions are remembered. The search keeps the exact key of every position it has proven
//    unsolvable (the set of remaining cats plus every box's open demands; the position depends on
//    nothing else), so a position reached again by another order is not searched twice.
// 3. Forced moves are played without branching. Call a box "possible" for a cat when it has open
//    demand for the cat's ID and the cat could reach it with everything but rocks gone. If a cat has
//    exactly one possible box B and can reach it now, every solution sends it to B. Moving that send
//    to the front keeps the rest valid: by (1) the cat's cell being free earlier only widens paths; B's
//    demand for the ID falls earlier by one, but each later send of that ID to B still finds demand,
//    since the solution still had this cat to come; and B can only finish earlier, freeing its cells
//    earlier. So if the position is solvable at all, it is solvable starting with this move, and the
//    search takes it alone.
// 4. Hall's condition per walled-off part. In every part of the board that rocks cut off, the remaining
//    cats of each ID must fit into the open demands of the boxes reaching into that part, or the
//    position is dead (LevelModel::MayStillBeSolvable).
// 5. Move order (speed only): moves that complete a box come first, then cats with the fewest possible
//    boxes, so the search usually dives straight to a solution.
// 6. First moves need no analysis of their own when a solution already found makes the same move
//    (the same cat to the same box) later on: by the argument of rule 3, that send moved to the front
//    keeps the solution valid, so the first move is not dead.
// 7. The relaxed game must clear the position (LevelModel::MayAllBeSent): boxes keep their demand, a
//    cat leaves once it can walk into any box still wanting its kind, and a box is finished, freeing
//    its cells, once enough cats of every kind it wants could walk into it. A real solution's moves
//    are all possible in the relaxed game in the same order (its free cells only ever hold more), so
//    a position it cannot clear is dead. Checked only where the position has moves and some next
//    position is not yet known dead, and skipped where the parent's clearing still works: when the
//    move made left its box wanting the kind, and every other box the parent's clearing finished
//    that wants the kind either had a cat of it to spare or could be finished without the cat sent,
//    the same clearing works one cat short (the box the cat went to lost a demand with it).
// Rules 2, 4 and 7 only cut positions that cannot be finished, so they change how many states the
// search expands, never the first solution it meets.
#pragma once

#include <cstddef>
#include <vector>

#include "content/level_data.hpp"
#include "solver/level_model.hpp"

namespace solver {

enum class Verdict {
    Solvable,    ///< a solution was found
    Unsolvable,  ///< proven: every order of moves ends with cats that cannot reach any box
    Unknown,     ///< the search budget ran out first
};

const char* VerdictName(Verdict verdict);

struct SolveOptions {
    /// Search states the main search may expand before it answers Unknown.
    std::size_t stateBudget = 2'000'000;
    /// Whether to try every first move on its own (fills deadFirstMoves and unknownFirstMoves).
    bool analyseFirstMoves = true;
    /// Search states each first-move analysis may expand.
    std::size_t firstMoveBudget = 200'000;
    /// The first-move analysis stops once this many dead first moves are found (the generator only
    /// needs to know that a level has too many); the figure is then a lower bound.
    int stopAfterDeadFirstMoves = 1 << 30;
    /// States the search and the first-move analyses may expand together; 0: no limit beyond the two
    /// budgets above. The first moves left when it is spent count as unknown (the level generator
    /// bounds its attempts with it).
    std::size_t totalBudget = 0;
    /// Rule 7 (the relaxed game must clear the position). It changes only how many states a search
    /// expands, so with a state budget that runs out it can change which answers are Unknown: the level
    /// generator leaves it off, keeping the budgets the shipped levels were made with.
    bool relaxedClearing = true;
    /// How positions are keyed. It changes nothing but speed: the tests hold every form against the
    /// plain search.
    enum class KeyForm {
        Number,       ///< one number where it fits a word and at most 8 cat bits above (else Fields)
        SplitNumber,  ///< the number with 8 cats' bits above the word even where they fit (tests)
        Fields,       ///< the key of several words that the biggest levels take
    };
    KeyForm keyForm = KeyForm::Number;
};

/// How hard a level is. Step figures are measured along the solution found, in its order.
struct DifficultyFigures {
    int cats = 0;               ///< number of moves of any solution: every cat is sent once
    int boxedInCats = 0;        ///< cats that at the start have no path to any box wanting their ID
    int firstMoves = 0;         ///< moves allowed at the start
    int deadFirstMoves = 0;     ///< first moves after which the level is proven unsolvable
    int unknownFirstMoves = 0;  ///< first moves whose analysis ran out of budget
    /// Steps at which every allowed move has the same choice class. A choice class is a (box, cat ID)
    /// pair: moves in one class differ only in which cat of that ID walks into that box.
    int forcedSteps = 0;
    double meanMoves = 0;    ///< mean number of allowed moves per step
    double meanClasses = 0;  ///< mean number of choice classes per step
    int maxMoves = 0;        ///< most allowed moves at any step
    int minClasses = 0;      ///< fewest choice classes at any step
};

/// When rule 7 is asked. It costs about as much as playing a few moves, and on levels whose dead ends
/// are shallow it only finds positions whose next positions would have been found dead at once. So a
/// search decides per stretch of 512 positions that have a next position not yet known dead: it asks
/// rule 7 at all of them while at least two thirds of the positions it was asked at in the stretch
/// before were found dead with two or more such next positions, and otherwise at every 64th only (to
/// see when it pays again). Both the fast and the plain search follow it, so their state counts stay
/// equal. Over the shipped levels, two thirds beat a quarter by a sixth in time (level_050, where
/// rule 7 cuts a fifth of the positions asked and saves no state, by a quarter); from four fifths on,
/// levels where it pays lose it (level_168 2-3x slower).
class RelaxedClearingPolicy {
public:
    /// Called at each such position; whether to ask rule 7 there.
    bool Consult() {
        ++seen_;
        const bool ask = on_ || seen_ % 64 == 0;
        asked_ += ask ? 1 : 0;
        if (seen_ % kStretch == 0) {
            on_ = promising_ * 3 >= asked_ * 2;
            asked_ = 0;
            promising_ = 0;
        }
        return ask;
    }
    /// Rule 7 found the position dead; `unknownNext` counts its next positions not known dead (up to 2).
    void Pruned(int unknownNext) { promising_ += unknownNext >= 2 ? 1 : 0; }

private:
    static constexpr long kStretch = 512;
    bool on_ = true;
    long seen_ = 0;
    long asked_ = 0;
    long promising_ = 0;
};

struct SolveResult {
    Verdict verdict = Verdict::Unknown;
    std::vector<Move> solution;      ///< in play order, when Solvable
    DifficultyFigures figures;       ///< start figures always; step figures only when Solvable
    std::size_t statesExpanded = 0;  ///< search states expanded, the analysis of first moves included
};

/// Solves a level that has passed the level-file checks.
SolveResult Solve(const content::LevelData& level, const SolveOptions& options = {});

/// Whether a list of moves, played from the start, is allowed at every step and finishes the level.
bool IsSolution(const content::LevelData& level, const std::vector<Move>& moves);

}  // namespace solver
