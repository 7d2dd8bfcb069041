// Solver and generator speed. The solver proves shipped levels (level_035 was the slowest) and big
// generated ones, with the analysis of every first move as `catnap-levels check` runs it; the plain
// search (string keys, the move list re-derived by one flood per cat and box, without the relaxed
// clearing of rule 7, as the search was before it) runs on the same levels in the same run as the
// yardstick. The generator makes proven levels on every board size the plan uses, for each
// difficulty preset; one iteration is one level, and median_ms is the median level. The summary sets
// the generator's presets against their second values, seed for seed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "bench_main.hpp"
#include "bench_table.hpp"
#include "content/level_file.hpp"
#include "solver/level_generator.hpp"
#include "solver/reference_search.hpp"
#include "solver/solver.hpp"

namespace {

// Shipped levels by number; a negative number names a level of the set shipped before the 200-level
// journey, kept in bench/data (its level_035 was the slowest to prove, its level_042 the next).
content::LevelData ShippedLevel(int number) {
    const int n = number < 0 ? -number : number;
    const std::string name = std::string(n < 10 ? "00" : n < 100 ? "0" : "") + std::to_string(n);
    const std::string path = number < 0
                                 ? std::string(CATNAP_BENCH_DATA_DIR) + "/level_" + name + "_before_200.json"
                                 : std::string(CATNAP_BENCH_ASSETS_DIR) + "/levels/level_" + name + ".json";
    const auto loaded = content::LoadLevelFile(path);
    return loaded.ok() ? *loaded.level : content::LevelData{};
}

// A hard 8 x 10 level with exactly 40 cats: 10 boxes of 4 cats over 5 cat IDs.
content::LevelData BigLevel(std::uint64_t seed) {
    solver::GeneratorSettings s = solver::PresetSettings(solver::DifficultyPreset::Hard, 8, 10);
    s.kinds = 5;
    s.boxes = 10;
    s.minCatsPerBox = 4;
    s.maxCatsPerBox = 4;
    s.attempts = 20;
    s.stateBudget = 0;  // the same level as before the budget
    const auto generated = solver::GenerateLevel(seed, s);
    if (!generated.ok())
        return {};
    return generated.level;
}

template <typename SolveFn>
void RunSolve(benchmark::State& state, const content::LevelData& level, SolveFn solve) {
    if (level.cats.empty()) {
        state.SkipWithError("level not available");
        return;
    }
    std::size_t states = 0;
    for (auto _ : state) {
        const solver::SolveResult result = solve(level);
        if (result.verdict != solver::Verdict::Solvable)
            state.SkipWithError("not proven solvable");
        states = result.statesExpanded;
        benchmark::DoNotOptimize(result);
    }
    state.counters["states"] = static_cast<double>(states);
}

// Arguments: the shipped level's number, whether every first move is analysed as well.
void BM_SolveShipped(benchmark::State& state) {
    solver::SolveOptions options;
    options.analyseFirstMoves = state.range(1) != 0;
    RunSolve(state, ShippedLevel(static_cast<int>(state.range(0))),
             [&](const content::LevelData& l) { return solver::Solve(l, options); });
}
// The plain search as the yardstick: rules 1 to 6 (its rule 7, asked the plain way, would take seconds).
solver::SolveResult PlainSolve(const content::LevelData& level) {
    solver::SolveOptions options;
    options.relaxedClearing = false;
    return solver::ReferenceSolve(level, options);
}
void BM_SolveShippedPlain(benchmark::State& state) {
    RunSolve(state, ShippedLevel(static_cast<int>(state.range(0))), PlainSolve);
}
// -35 and -42: the earlier set's level_035 and level_042; 168, 50 and 200: the slowest of the 200.
BENCHMARK(BM_SolveShipped)->ArgsProduct({{-35, -42, 168, 50, 200}, {1, 0}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SolveShippedPlain)->Arg(-35)->Arg(-42)->Arg(168)->Unit(benchmark::kMillisecond);

// Arguments: generator seed, whether every first move is analysed as well.
void BM_Solve8x10With40Cats(benchmark::State& state) {
    const content::LevelData level = BigLevel(static_cast<std::uint64_t>(state.range(0)));
    if (level.cats.size() != 40) {
        state.SkipWithError("the generator made no 40-cat level");
        return;
    }
    solver::SolveOptions options;
    options.analyseFirstMoves = state.range(1) != 0;
    RunSolve(state, level, [&](const content::LevelData& l) { return solver::Solve(l, options); });
}
BENCHMARK(BM_Solve8x10With40Cats)->ArgsProduct({{1, 2, 3, 4}, {0, 1}})->Unit(benchmark::kMillisecond);

// Arguments: columns, rows, preset (0 easy, 1 medium, 2 hard). Seeds run on from one iteration to
// the next, so the figure is a mean over many levels; the counters say how many met the target.
void BM_GenerateLevel(benchmark::State& state) {
    const auto preset = static_cast<solver::DifficultyPreset>(state.range(2));
    const solver::GeneratorSettings settings =
        solver::PresetSettings(preset, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    std::uint64_t seed = 1;
    int made = 0;
    int met = 0;
    std::vector<double> ms;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const solver::GeneratedLevel level = solver::GenerateLevel(seed++, settings);
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        made += level.ok() ? 1 : 0;
        met += level.ok() && level.metTarget ? 1 : 0;
        benchmark::DoNotOptimize(level);
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms.empty() ? 0.0 : ms[ms.size() / 2];
    state.counters["levels"] = static_cast<double>(ms.size());
    state.counters["metTarget"] = met;
    state.counters["made"] = made;
}
BENCHMARK(BM_GenerateLevel)
    ->ArgsProduct({{4}, {5}, {0, 1, 2}})
    ->ArgsProduct({{5}, {7}, {0, 1, 2}})
    ->ArgsProduct({{6}, {9}, {0, 1, 2}})
    ->ArgsProduct({{7}, {10}, {0, 1, 2}})
    ->ArgsProduct({{8}, {11}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// Median wall time of `runs` calls, in milliseconds.
template <typename Fn>
double MedianMs(int runs, Fn fn) {
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        fn(i);
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

// The rows of the summary table: proving the slowest levels against the plain search, and the median
// time per generated level on every size and preset against the 100 ms goal.
void SummaryRows() {
    struct Level {
        int number;
        std::string figure;
    };
    // The slowest of the shipped levels now: each proved once, the slowest measured below.
    int slowest = 0;
    double slowestMs = -1;
    for (int n = 1; n <= 200; ++n) {
        const content::LevelData level = ShippedLevel(n);
        if (level.cats.empty())
            continue;
        const double ms = MedianMs(1, [&](int) { benchmark::DoNotOptimize(solver::Solve(level)); });
        if (ms > slowestMs) {
            slowestMs = ms;
            slowest = n;
        }
    }
    std::vector<Level> levels{{-35, "prove level_035 (set before the 200)"},
                              {168, "prove level_168 (slowest of the 200 before)"}};
    if (slowest > 0 && slowest != 168)
        levels.push_back({slowest, fmt::format("prove level_{:03} (slowest of the 200 now)", slowest)});
    for (const Level& l : levels) {
        const content::LevelData level = ShippedLevel(l.number);
        if (level.cats.empty())
            continue;
        const double ours = MedianMs(5, [&](int) { benchmark::DoNotOptimize(solver::Solve(level)); });
        const double plain = MedianMs(1, [&](int) { benchmark::DoNotOptimize(PlainSolve(level)); });
        bench::TableRow(l.figure, bench::Format(ours, 1, "ms"),
                        "plain search " + bench::Format(plain, 0, "ms"),
                        bench::Format(plain / ours, 1, "x faster"), "<= 20 ms");
    }
    const char* names[] = {"easy", "medium", "hard"};
    const std::pair<int, int> sizes[] = {{4, 5}, {5, 7}, {6, 9}, {7, 10}, {8, 11}};
    // The median time per level over seeds 1000-1008, misses included (a miss spends its whole budget),
    // and how many met the target.
    auto generate = [](const solver::GeneratorSettings& settings, int& met) {
        std::vector<double> all;
        met = 0;
        for (int i = 0; i < 9; ++i) {
            bool hit = false;
            all.push_back(MedianMs(1, [&](int) {
                hit = solver::GenerateLevel(1000 + static_cast<std::uint64_t>(i), settings).metTarget;
            }));
            met += hit ? 1 : 0;
        }
        std::sort(all.begin(), all.end());
        return all[all.size() / 2];
    };
    for (const auto& [columns, rows] : sizes) {
        for (int preset = 0; preset < 3; ++preset) {
            const auto p = static_cast<solver::DifficultyPreset>(preset);
            // The goal counts every seed; the presets' second values, as the generator had them before
            // the third, are the peer.
            int met = 0, metBefore = 0;
            const double ms = generate(solver::PresetSettings(p, columns, rows), met);
            const double before =
                generate(solver::PresetSettings(p, columns, rows, solver::PresetRevision::Second), metBefore);
            const std::string figure = fmt::format("generate {}x{} {} ({} of 9 met, before {})", columns,
                                                   rows, names[preset], met, metBefore);
            bench::TableRow(figure, bench::Format(ms, 1, "ms"),
                            "second presets " + bench::Format(before, 1, "ms"),
                            bench::Format(ms / 100.0, 2, "of goal"), "<= 100 ms");
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    return bench::RunThenSummarise(argc, argv, "solver_bench", [] { SummaryRows(); });
}
