// The pair check and the stuck check on a 20 by 20 board with 60 cats and 10 boxes of 4 cells where no
// move is left: a wall of rocks keeps every cat away from every box. Also the same stuck check done the
// plain way (one path search per box cell per fitting cat), for comparison. After the google-benchmark
// cases the program times the stuck check and its plain form in alternating rounds and prints the
// medians, their ratio and the pair check's time as summary-table rows (bench/bench_table.hpp).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <random>

#include "bench_main.hpp"
#include "bench_stats.hpp"
#include "bench_table.hpp"
#include "content/level_scene_builder.hpp"
#include "engine/runtime.hpp"
#include "game/board/grid_cell.hpp"
#include "game/board/map_controller.hpp"
#include "game/board/pathfinding.hpp"
#include "game/rules/box.hpp"
#include "game/rules/cat.hpp"
#include "game/rules/cat_and_box_matcher.hpp"
#include "game/ui/touch_handler.hpp"

namespace {

content::LevelData StuckBoard() {
    content::LevelData level;
    level.columns = 20;
    level.rows = 20;
    level.blocked.assign(20, std::vector<bool>(20, false));
    for (int c = 0; c < 20; ++c)
        level.blocked[10][static_cast<std::size_t>(c)] = true;  // the wall
    // Ten 2x2 boxes above the wall, six cats of one kind each.
    for (int b = 0; b < 10; ++b) {
        content::BoxData box;
        const int c0 = (b % 5) * 4, r0 = b < 5 ? 12 : 16;
        box.cells = {{c0, r0}, {c0 + 1, r0}, {c0, r0 + 1}, {c0 + 1, r0 + 1}};
        box.accepts = {{b + 1, 6}};
        box.slots = 6;
        level.boxes.push_back(box);
    }
    // Sixty cats scattered below it.
    std::mt19937 random(7);
    std::vector<content::CellRef> free;
    for (int r = 0; r < 10; ++r) {
        for (int c = 0; c < 20; ++c)
            free.push_back({c, r});
    }
    std::shuffle(free.begin(), free.end(), random);
    for (int k = 0; k < 60; ++k)
        level.cats.push_back({k % 10 + 1, free[static_cast<std::size_t>(k)], 5.0f});
    return level;
}

struct Board {
    Board() {
        engine::RuntimeOptions options;
        options.consoleLog = false;
        rt = std::make_unique<engine::Runtime>(options);
        const content::LevelData level = StuckBoard();
        rt->scenes().Register("Bench", "bench", [level](engine::Scene& s, std::string&) {
            content::BuildLevelScene(s, level);
            return true;
        });
        rt->scenes().LoadSceneNow("Bench");
        matcher = rt->FindObjectOfType<game::CatAndBoxMatcher>();
        board = rt->FindObjectOfType<game::controllers::MapController>();
        touch = rt->FindObjectOfType<game::ui::metalayer::TouchHandler>();
        search = rt->FindObjectOfType<game::Pathfinding>();
    }
    std::unique_ptr<engine::Runtime> rt;
    game::CatAndBoxMatcher* matcher = nullptr;
    game::controllers::MapController* board = nullptr;
    game::ui::metalayer::TouchHandler* touch = nullptr;
    game::Pathfinding* search = nullptr;
};

/// A tap on a cat and then on a box that takes it: both search passes run and find nothing.
void TapPair(Board& b) {
    game::Cat* cat = b.board->GetCats().front();
    game::Box* box = nullptr;
    for (game::Box* x : b.board->GetBoxes()) {
        if (x->acceptedCatIDs.front().id == cat->ID)
            box = x;
    }
    b.touch->onClickCat.Invoke(cat);
    b.touch->onClickBox.Invoke(box);
}

/// The stuck check as the rules read it: one path search per box cell per fitting cat, the grid
/// rebuilt around every box.
bool PerCellStuckCheck(Board& b) {
    bool found = false;
    b.board->SetInTransitionBoxesWalkable(true);
    for (game::Box* box : b.board->GetBoxes()) {
        box->SetParentsWalkable(true);
        b.board->UpdateGrid();
        for (game::Cat* cat : b.board->GetCats()) {
            engine::Transform* marker = nullptr;
            if (cat->IsLocked() || !box->HasPlaceForCat(cat->ID, marker))
                continue;
            for (game::GridCell* cell : box->parentCells) {
                if (!b.search->GetPath(cat->GetCachedPosition(), cell->transform()->position(), true).empty())
                    found = true;
                b.search->ResetPath();
            }
        }
        box->SetParentsWalkable(false);
        b.board->UpdateGrid();
    }
    b.board->SetInTransitionBoxesWalkable(false);
    return found;
}

void BM_PairCheckWithoutPath(benchmark::State& state) {
    Board b;
    game::Cat* cat = b.board->GetCats().front();
    for (auto _ : state)
        TapPair(b);
    if (cat->IsLocked())
        state.SkipWithError("the board was meant to have no move");
}
BENCHMARK(BM_PairCheckWithoutPath)->Unit(benchmark::kMicrosecond);

void BM_StuckCheck(benchmark::State& state) {
    Board b;
    bool any = true;
    for (auto _ : state)
        any = b.matcher->FindACatBoxPairWithActivePath(false);
    if (any)
        state.SkipWithError("the board was meant to have no move");
}
BENCHMARK(BM_StuckCheck)->Unit(benchmark::kMicrosecond);

// The same question answered with one path search per box cell per fitting cat.
void BM_StuckCheckPerCellSearch(benchmark::State& state) {
    Board b;
    for (auto _ : state)
        benchmark::DoNotOptimize(PerCellStuckCheck(b));
}
BENCHMARK(BM_StuckCheckPerCellSearch)->Unit(benchmark::kMicrosecond);

template <class Fn>
double MicrosecondsEach(int times, Fn&& fn) {
    const double begin = bench::ThreadCpuMicroseconds();
    for (int i = 0; i < times; ++i)
        fn();
    return (bench::ThreadCpuMicroseconds() - begin) / times;
}

void SideBySide() {
    Board b;
    std::vector<double> fast, plain, pair;
    for (int round = 0; round < 21; ++round) {
        fast.push_back(MicrosecondsEach(
            400, [&] { benchmark::DoNotOptimize(b.matcher->FindACatBoxPairWithActivePath(false)); }));
        plain.push_back(MicrosecondsEach(4, [&] { benchmark::DoNotOptimize(PerCellStuckCheck(b)); }));
        pair.push_back(MicrosecondsEach(400, [&] { TapPair(b); }));
    }
    const double f = bench::Median(fast), p = bench::Median(plain), t = bench::Median(pair);
    bench::TableRow("stuck check 20x20, 60 cats, 10 boxes, no move", bench::Format(f, 2, "us"),
                    "one search per box cell " + bench::Format(p, 0, "us"),
                    bench::Format(p / f, 0, "x faster"), "<= 20 us, >= 100x faster");
    bench::TableRow("pair check, one tap (both passes, no way)", bench::Format(t, 2, "us"), "goal 20 us",
                    bench::Format(t / 20.0, 2, "of the goal"), "<= 20 us");
}

}  // namespace

int main(int argc, char** argv) {
    return bench::RunThenSummarise(argc, argv, "matcher_bench", [] { SideBySide(); });
}
