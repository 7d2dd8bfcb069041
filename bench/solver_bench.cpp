// Solver speed on generated levels of the largest size the game ships: 8 x 10 boards with 40 cats.
#include <benchmark/benchmark.h>

#include "solver/level_generator.hpp"
#include "solver/solver.hpp"

namespace {

// A hard 8 x 10 level with exactly 40 cats: 10 boxes of 4 cats over 5 cat IDs.
content::LevelData BigLevel(std::uint64_t seed) {
    solver::GeneratorSettings s = solver::PresetSettings(solver::DifficultyPreset::Hard, 8, 10);
    s.kinds = 5;
    s.boxes = 10;
    s.minCatsPerBox = 4;
    s.maxCatsPerBox = 4;
    s.attempts = 20;
    const auto generated = solver::GenerateLevel(seed, s);
    if (!generated.ok())
        return {};
    return generated.level;
}

void BM_Solve8x10With40Cats(benchmark::State& state) {
    const content::LevelData level = BigLevel(static_cast<std::uint64_t>(state.range(0)));
    if (level.cats.size() != 40) {
        state.SkipWithError("the generator made no 40-cat level");
        return;
    }
    solver::SolveOptions options;
    options.analyseFirstMoves = state.range(1) != 0;
    std::size_t states = 0;
    for (auto _ : state) {
        const auto result = solver::Solve(level, options);
        if (result.verdict != solver::Verdict::Solvable)
            state.SkipWithError("not proven solvable");
        states = result.statesExpanded;
        benchmark::DoNotOptimize(result);
    }
    state.counters["states"] = static_cast<double>(states);
}
// Arguments: generator seed, whether every first move is analysed as well.
BENCHMARK(BM_Solve8x10With40Cats)->ArgsProduct({{1, 2, 3, 4}, {0, 1}})->Unit(benchmark::kMillisecond);

void BM_Generate8x10Hard(benchmark::State& state) {
    std::uint64_t seed = 100;
    for (auto _ : state)
        benchmark::DoNotOptimize(BigLevel(seed++));
}
BENCHMARK(BM_Generate8x10Hard)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
