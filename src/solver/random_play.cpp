// Random plays of a level by the game's rules (see random_play.hpp).
#include "solver/random_play.hpp"

#include <random>
#include <vector>

#include "solver/level_model.hpp"

namespace solver {

// Plays the level through repeatedly on one model, reset before each play. All plays draw from a
// single generator, so they differ from one another while the whole run repeats for the same seed.
RandomPlayFigures PlayAtRandom(const content::LevelData& level, int plays, std::uint64_t seed) {
    RandomPlayFigures figures;
    LevelModel model(level);
    std::mt19937_64 rng(seed);
    std::vector<Move> moves;
    double stuckAtSum = 0;
    for (int p = 0; p < plays; ++p) {
        model.Reset();
        for (;;) {
            if (model.Solved())
                break;
            model.AvailableMoves(moves);
            if (moves.empty()) {
                ++figures.stuck;
                // With 8 of 20 cats left, this adds 1 - 8/20 = 0.6.
                stuckAtSum += 1.0 - double(model.RemainingCats()) / model.CatCount();
                break;
            }
            model.Apply(moves[rng() % moves.size()]);
        }
        ++figures.plays;
    }
    figures.meanStuckAt = figures.stuck > 0 ? stuckAtSum / figures.stuck : 0.0;
    return figures;
}

}  // namespace solver
