// Path search speed against Boost.Graph's astar_search on the same boards and queries: 20 by 20,
// 64 by 64 and 256 by 256 boards with about 20% rocks, a few hundred random queries between walkable
// cells each. The game's search runs as the pair check runs it (FindPath on a built grid); Boost gets
// the same walkable cells as a graph built once, side steps of cost 10, the same octile estimate, and
// every property map (predecessors, distances, costs, colours) as buffers made once and reused. Boost's
// documented way to stop at the goal is an exception from the visitor; it is part of its time.
//
// The google-benchmark cases time each side alone; after them the program times both sides over all
// queries in alternating rounds and prints the medians and their ratio as summary-table rows
// (bench/bench_table.hpp). The game's rule does not always return a shortest path, so the rows also say
// how many queries found a way on each side (these must agree) and the mean path lengths.
//
// For scale, a third side: a plain A* of the fastest shape we know for these costs (a bucket queue, one
// stack per fCost, over flat arrays), which is free to expand in any order and so does not keep the
// game's rule. Its row says how far ahead of Boost any A* gets on these boards and queries.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/astar_search.hpp>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench_main.hpp"
#include "bench_stats.hpp"
#include "bench_table.hpp"
#include "content/board_builder.hpp"
#include "engine/game_object.hpp"
#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "game/board/grid_cell.hpp"
#include "game/board/grid_manager.hpp"
#include "game/board/map_controller.hpp"
#include "game/board/pathfinding.hpp"

namespace {

constexpr int kRockPercent = 20;

struct Query {
    content::CellRef from, to;
};

// ---- the game's side ------------------------------------------------------------------------------

/// A size by size board with random rocks in a scene of its own, made by the game's board builder and
/// initialised as at level start, with random queries between walkable cells.
struct Board {
    Board(int size, int queryCount) : size(size) {
        engine::RuntimeOptions options;
        options.consoleLog = false;
        runtime = std::make_unique<engine::Runtime>(options);
        runtime->scenes().Register("Bench", "Bench", [](engine::Scene&, std::string&) { return true; });
        runtime->scenes().LoadSceneNow("Bench");
        engine::Scene& scene = *runtime->scenes().GetActiveScene();
        std::mt19937 random(static_cast<unsigned>(size) * 7919u);
        content::BoardLayout layout = content::BoardLayout::Free(size, size);
        open.assign(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), true);
        for (int row = 0; row < size; ++row) {
            for (int column = 0; column < size; ++column) {
                if (static_cast<int>(random() % 100) < kRockPercent) {
                    layout.starts[row][column] = content::CellStart::Rock;
                    open[Vertex(column, row)] = false;
                }
            }
        }
        const content::BuiltBoard built = content::BuildBoard(scene, layout);
        built.board->Initialize();
        grid = built.gridManager;
        search = built.pathfinding;
        while (static_cast<int>(queries.size()) < queryCount) {
            const content::CellRef a{static_cast<int>(random() % size), static_cast<int>(random() % size)};
            const content::CellRef b{static_cast<int>(random() % size), static_cast<int>(random() % size)};
            if (open[Vertex(a.column, a.row)] && open[Vertex(b.column, b.row)])
                queries.push_back({a, b});
        }
    }
    std::size_t Vertex(int column, int row) const {
        return static_cast<std::size_t>(column) * static_cast<std::size_t>(size) +
               static_cast<std::size_t>(row);
    }
    engine::Vec3 Position(content::CellRef c) const { return content::CellPosition(size, size, c); }

    /// Runs one query; returns the path length, or -1 when there is none.
    int Find(const Query& q, bool reference = false) {
        search->ResetPath();
        bool stuck = false;
        const auto onStuck = [&stuck] { stuck = true; };
        if (reference) {
            search->FindPathReference(Position(q.from), Position(q.to), true, onStuck);
        } else {
            search->FindPath(Position(q.from), Position(q.to), true, onStuck);
        }
        return stuck ? -1 : static_cast<int>(grid->path.size());
    }

    int size;
    std::vector<bool> open;  ///< by Vertex(column, row)
    std::vector<Query> queries;
    std::unique_ptr<engine::Runtime> runtime;
    game::GridManager* grid = nullptr;
    game::Pathfinding* search = nullptr;
};

// ---- Boost.Graph's side ---------------------------------------------------------------------------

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
    Octile(Vertex goal, int size) : goal_(goal), size_(size) {}
    int operator()(Vertex v) const {
        const int dx = std::abs(static_cast<int>(v) / size_ - static_cast<int>(goal_) / size_);
        const int dy = std::abs(static_cast<int>(v) % size_ - static_cast<int>(goal_) % size_);
        const int low = std::min(dx, dy), high = std::max(dx, dy);
        return 14 * low + 10 * (high - low);
    }

private:
    Vertex goal_;
    int size_;
};

/// The same board as a Boost graph, built once, with its search buffers.
struct BoostBoard {
    explicit BoostBoard(const Board& board) : size(board.size), graph(static_cast<std::size_t>(size * size)) {
        for (int column = 0; column < size; ++column) {
            for (int row = 0; row < size; ++row) {
                if (!board.open[board.Vertex(column, row)])
                    continue;
                if (column + 1 < size && board.open[board.Vertex(column + 1, row)])
                    boost::add_edge(board.Vertex(column, row), board.Vertex(column + 1, row), 10, graph);
                if (row + 1 < size && board.open[board.Vertex(column, row + 1)])
                    boost::add_edge(board.Vertex(column, row), board.Vertex(column, row + 1), 10, graph);
            }
        }
        const std::size_t n = boost::num_vertices(graph);
        predecessor.resize(n);
        distance.resize(n);
        cost.resize(n);
        color.resize(n);
    }

    /// Runs one query; returns the number of steps of the path, or -1 when there is none.
    int Find(const Query& q) {
        const Vertex start =
            static_cast<Vertex>(q.from.column) * static_cast<Vertex>(size) + static_cast<Vertex>(q.from.row);
        const Vertex goal =
            static_cast<Vertex>(q.to.column) * static_cast<Vertex>(size) + static_cast<Vertex>(q.to.row);
        try {
            boost::astar_search(graph, start, Octile(goal, size),
                                boost::predecessor_map(predecessor.data())
                                    .distance_map(distance.data())
                                    .rank_map(cost.data())
                                    .color_map(color.data())
                                    .visitor(StopAtGoal(goal)));
        } catch (const FoundGoal&) {
            return distance[goal] / 10;
        }
        return -1;
    }

    int size;
    Graph graph;
    std::vector<Vertex> predecessor;
    std::vector<int> distance;
    std::vector<int> cost;
    std::vector<boost::default_color_type> color;
};

// ---- for scale: a plain A* with a bucket queue ------------------------------------------------------

/// The same board and costs as a plain A*: an open list of one stack per fCost, taken from the lowest,
/// newest first; closed and open marks carry the number of the search; the grid has a border of rocks,
/// so no step needs a bounds test. Not the game's rule (ties go any way), but the same nodes expanded
/// within a few percent.
class BucketAstar {
public:
    explicit BucketAstar(const Board& board) : size_(board.size), side_(board.size + 2) {
        const std::size_t cells = static_cast<std::size_t>(side_) * static_cast<std::size_t>(side_);
        mark_.assign(cells, kRock);
        cost_.assign(cells, 0);
        column_.resize(cells);
        row_.resize(cells);
        for (std::size_t cell = 0; cell < cells; ++cell) {
            column_[cell] = static_cast<int>(cell) / side_;
            row_[cell] = static_cast<int>(cell) % side_;
        }
        for (int column = 0; column < size_; ++column) {
            for (int row = 0; row < size_; ++row) {
                if (board.open[board.Vertex(column, row)])
                    mark_[Cell(column, row)] = 0;
            }
        }
    }

    /// Runs one query; returns the number of steps of the path, or -1 when there is none.
    int Find(const Query& q) {
        search_ += 2;
        const std::uint32_t open = search_, closed = search_ + 1;
        const int start = Cell(q.from.column, q.from.row), goal = Cell(q.to.column, q.to.row);
        const int goalColumn = column_[goal], goalRow = row_[goal];
        // The fCost of a cell at a given cost from the start.
        const auto total = [&](int cost, int cell) {
            const int dx = std::abs(column_[cell] - goalColumn), dy = std::abs(row_[cell] - goalRow);
            const int f = cost + 10 * (dx + dy) - 6 * std::min(dx, dy);
            return static_cast<std::size_t>(f);
        };
        cost_[start] = 0;
        mark_[start] = open;
        std::size_t low = total(0, start), high = low;
        Push(low, start);
        int steps = -1;
        while (low <= high) {
            std::vector<int>& bucket = buckets_[low];
            if (bucket.empty()) {
                ++low;
                continue;
            }
            const int cell = bucket.back();
            bucket.pop_back();
            // A stale entry: taken already, or reached more cheaply since it was pushed.
            if (mark_[cell] == closed || total(cost_[cell], cell) != low)
                continue;
            mark_[cell] = closed;
            if (cell == goal) {
                steps = cost_[cell] / 10;
                break;
            }
            const int cost = cost_[cell] + 10;
            for (const int next : {cell - side_, cell + side_, cell - 1, cell + 1}) {
                const std::uint32_t mark = mark_[next];
                if (mark >= closed || (mark == open && cost >= cost_[next]))
                    continue;
                cost_[next] = cost;
                mark_[next] = open;
                const std::size_t f = total(cost, next);
                Push(f, next);
                high = std::max(high, f);
            }
        }
        for (std::size_t f = low; f <= high; ++f)
            buckets_[f].clear();
        return steps;
    }

private:
    // Rocks and the border: a mark no search ever reaches, so one compare rules them out with the
    // closed cells.
    static constexpr std::uint32_t kRock = std::numeric_limits<std::uint32_t>::max();

    int Cell(int column, int row) const { return (column + 1) * side_ + row + 1; }
    void Push(std::size_t f, int cell) {
        if (f >= buckets_.size())
            buckets_.resize(f + 64);
        buckets_[f].push_back(cell);
    }

    int size_, side_;
    std::uint32_t search_ = 0;
    std::vector<std::uint32_t> mark_;
    std::vector<int> cost_;
    std::vector<int> column_, row_;  ///< by cell, on the bordered grid
    std::vector<std::vector<int>> buckets_;
};

// ---- google-benchmark cases: one query per iteration, cycling through the queries ------------------

int QueriesFor(int size) {
    return size >= 256 ? 100 : 300;
}

void BM_FindPath(benchmark::State& state) {
    Board board(static_cast<int>(state.range(0)), QueriesFor(static_cast<int>(state.range(0))));
    std::size_t k = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(board.Find(board.queries[k++ % board.queries.size()]));
}
BENCHMARK(BM_FindPath)->ArgName("size")->Arg(20)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond);

void BM_FindPathReference(benchmark::State& state) {
    Board board(static_cast<int>(state.range(0)), QueriesFor(static_cast<int>(state.range(0))));
    std::size_t k = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(board.Find(board.queries[k++ % board.queries.size()], true));
}
BENCHMARK(BM_FindPathReference)->ArgName("size")->Arg(20)->Arg(64)->Unit(benchmark::kMicrosecond);

void BM_GetPath(benchmark::State& state) {
    // As the pair check calls it: walkability refresh, search, positions.
    Board board(static_cast<int>(state.range(0)), QueriesFor(static_cast<int>(state.range(0))));
    std::size_t k = 0;
    for (auto _ : state) {
        const Query& q = board.queries[k++ % board.queries.size()];
        auto positions = board.search->GetPath(board.Position(q.from), board.Position(q.to), true);
        benchmark::DoNotOptimize(positions.data());
        board.search->ResetPath();
    }
}
BENCHMARK(BM_GetPath)->ArgName("size")->Arg(20)->Unit(benchmark::kMicrosecond);

void BM_BoostAstar(benchmark::State& state) {
    Board board(static_cast<int>(state.range(0)), QueriesFor(static_cast<int>(state.range(0))));
    BoostBoard boost(board);
    std::size_t k = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(boost.Find(board.queries[k++ % board.queries.size()]));
}
BENCHMARK(BM_BoostAstar)->ArgName("size")->Arg(20)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond);

// ---- side by side --------------------------------------------------------------------------------

template <class Fn>
double MicrosecondsPerQuery(const std::vector<Query>& queries, Fn&& find) {
    const double begin = bench::ThreadCpuMicroseconds();
    for (const Query& q : queries)
        benchmark::DoNotOptimize(find(q));
    return (bench::ThreadCpuMicroseconds() - begin) / static_cast<double>(queries.size());
}

void SideBySide(int size, int rounds) {
    Board board(size, QueriesFor(size));
    BoostBoard boost(board);
    BucketAstar plain(board);
    // The same queries must find a way on every side, and the plain A* the shortest one.
    int found = 0, agree = 0;
    double ourSteps = 0, boostSteps = 0;
    for (const Query& q : board.queries) {
        const int ours = board.Find(q), theirs = boost.Find(q), plainSteps = plain.Find(q);
        agree += (ours >= 0) == (theirs >= 0) && plainSteps == theirs;
        if (ours >= 0 && theirs >= 0) {
            ++found;
            ourSteps += ours;
            boostSteps += theirs;
        }
    }
    std::vector<double> ours, theirs, plains;
    for (int r = 0; r < rounds; ++r) {
        ours.push_back(MicrosecondsPerQuery(board.queries, [&](const Query& q) { return board.Find(q); }));
        theirs.push_back(MicrosecondsPerQuery(board.queries, [&](const Query& q) { return boost.Find(q); }));
        plains.push_back(MicrosecondsPerQuery(board.queries, [&](const Query& q) { return plain.Find(q); }));
    }
    const double a = bench::Median(ours), b = bench::Median(theirs), c = bench::Median(plains);
    const std::string name = std::to_string(size) + "x" + std::to_string(size);
    std::printf(
        "path search %s: %zu queries, %d with a way, %d of %zu agree on whether there is one (and the "
        "plain A* on the shortest length); mean steps %.1f (game's rule) vs %.1f (shortest)\n",
        name.c_str(), board.queries.size(), found, agree, board.queries.size(),
        found ? ourSteps / found : 0.0, found ? boostSteps / found : 0.0);
    bench::TableRow("path search " + name + " (per query)", bench::Format(a, 2, "us"),
                    "Boost astar_search " + bench::Format(b, 2, "us"), bench::Format(b / a, 2, "x faster"),
                    ">= 6x faster");
    bench::TableRow("  plain A*, bucket queue, any order " + name, bench::Format(c, 2, "us"),
                    "Boost astar_search " + bench::Format(b, 2, "us"), bench::Format(b / c, 2, "x faster"),
                    "(for scale)");
}

}  // namespace

int main(int argc, char** argv) {
    return bench::RunThenSummarise(argc, argv, "pathfinding_bench", [] {
        SideBySide(20, 15);
        SideBySide(64, 11);
        SideBySide(256, 7);
    });
}
