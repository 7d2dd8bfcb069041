// Path search speed on a 20 by 20 board, open and with walls, corner to corner: the game's search, its
// plain reference form, GetPath as the pair check calls it (refresh, search, positions), and
// Boost.Graph's astar_search on the same grid as an outside yardstick. The "steps" counter is the
// length of the path found; Boost returns a shortest one, the game's rule may not.
#include <benchmark/benchmark.h>

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/astar_search.hpp>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "content/board_builder.hpp"
#include "engine/game_object.hpp"
#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "game/board/grid_cell.hpp"
#include "game/board/grid_manager.hpp"
#include "game/board/map_controller.hpp"
#include "game/board/pathfinding.hpp"

namespace {

constexpr int kSize = 20;

/// A board in a scene of its own, made by the game's board builder and initialised as at level start.
struct Board {
    explicit Board(bool walls) {
        engine::RuntimeOptions options;
        options.consoleLog = false;
        runtime = std::make_unique<engine::Runtime>(options);
        runtime->scenes().Register("Bench", "Bench", [](engine::Scene&, std::string&) { return true; });
        runtime->scenes().LoadSceneNow("Bench");
        engine::Scene& scene = *runtime->scenes().GetActiveScene();
        content::BoardLayout layout = content::BoardLayout::Free(kSize, kSize);
        for (int j = 0; j < kSize; ++j) {
            for (int i = 0; i < kSize; ++i) {
                if (walls && IsWall(j, i))
                    layout.starts[i][j] = content::CellStart::Rock;
            }
        }
        const content::BuiltBoard built = content::BuildBoard(scene, layout);
        built.board->Initialize();
        grid = built.gridManager;
        search = built.pathfinding;
    }

    /// Walls across every fourth column with a gap at alternate ends: a long winding way.
    static bool IsWall(int j, int i) {
        if (j % 4 != 2)
            return false;
        const bool gapAtTop = (j / 4) % 2 == 0;
        return gapAtTop ? i != kSize - 1 : i != 0;
    }
    static engine::Vec3 Position(int j, int i) { return content::CellPosition(kSize, kSize, {j, i}); }

    std::unique_ptr<engine::Runtime> runtime;
    game::GridManager* grid = nullptr;
    game::Pathfinding* search = nullptr;
};

const engine::Vec3 kStart = Board::Position(0, 0);
const engine::Vec3 kTarget = Board::Position(kSize - 1, kSize - 1);

void BM_FindPath(benchmark::State& state) {
    Board board(state.range(0) != 0);
    for (auto _ : state) {
        board.search->FindPath(kStart, kTarget, true);
        benchmark::DoNotOptimize(board.grid->path.data());
    }
    state.counters["steps"] = static_cast<double>(board.grid->path.size());
}
BENCHMARK(BM_FindPath)->ArgName("walls")->Arg(0)->Arg(1);

void BM_FindPathReference(benchmark::State& state) {
    Board board(state.range(0) != 0);
    for (auto _ : state) {
        board.search->FindPathReference(kStart, kTarget, true);
        benchmark::DoNotOptimize(board.grid->path.data());
    }
    state.counters["steps"] = static_cast<double>(board.grid->path.size());
}
BENCHMARK(BM_FindPathReference)->ArgName("walls")->Arg(0)->Arg(1);

void BM_GetPath(benchmark::State& state) {
    Board board(state.range(0) != 0);
    for (auto _ : state) {
        auto positions = board.search->GetPath(kStart, kTarget, true);
        benchmark::DoNotOptimize(positions.data());
        board.search->ResetPath();
    }
}
BENCHMARK(BM_GetPath)->ArgName("walls")->Arg(0)->Arg(1);

// Boost.Graph on the same walkable cells and side steps of cost 10, with the octile estimate.
using Graph = boost::adjacency_list<boost::vecS, boost::vecS, boost::undirectedS, boost::no_property,
                                    boost::property<boost::edge_weight_t, int>>;
using Vertex = Graph::vertex_descriptor;

struct FoundGoal {};

class StopAtGoal : public boost::default_astar_visitor {
public:
    explicit StopAtGoal(Vertex goal) : goal_(goal) {}
    void examine_vertex(Vertex v, const Graph&) const {
        if (v == goal_)
            throw FoundGoal{};
    }

private:
    Vertex goal_;
};

class Octile : public boost::astar_heuristic<Graph, int> {
public:
    explicit Octile(Vertex goal) : goal_(goal) {}
    int operator()(Vertex v) const {
        const int dx = std::abs(static_cast<int>(v / kSize) - static_cast<int>(goal_ / kSize));
        const int dy = std::abs(static_cast<int>(v % kSize) - static_cast<int>(goal_ % kSize));
        const int low = std::min(dx, dy), high = std::max(dx, dy);
        return 14 * low + 10 * (high - low);
    }

private:
    Vertex goal_;
};

void BM_BoostAstar(benchmark::State& state) {
    const bool walls = state.range(0) != 0;
    Graph graph(kSize * kSize);
    auto open = [&](int j, int i) { return !walls || !Board::IsWall(j, i); };
    for (int j = 0; j < kSize; ++j) {
        for (int i = 0; i < kSize; ++i) {
            if (!open(j, i))
                continue;
            if (j + 1 < kSize && open(j + 1, i))
                boost::add_edge(j * kSize + i, (j + 1) * kSize + i, 10, graph);
            if (i + 1 < kSize && open(j, i + 1))
                boost::add_edge(j * kSize + i, j * kSize + i + 1, 10, graph);
        }
    }
    const Vertex start = 0, goal = kSize * kSize - 1;
    std::vector<Vertex> predecessor(boost::num_vertices(graph));
    std::vector<int> distance(boost::num_vertices(graph));
    int steps = 0;
    for (auto _ : state) {
        try {
            boost::astar_search(graph, start, Octile(goal),
                                boost::predecessor_map(predecessor.data())
                                    .distance_map(distance.data())
                                    .visitor(StopAtGoal(goal)));
        } catch (const FoundGoal&) {
        }
        steps = distance[goal] / 10;
        benchmark::DoNotOptimize(predecessor.data());
    }
    state.counters["steps"] = steps;
}
BENCHMARK(BM_BoostAstar)->ArgName("walls")->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
