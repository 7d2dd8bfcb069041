// The fast path search against the plain one on thousands of random boards: same stored paths, same
// failures, and the same costs and parents left in every node, search after search on one grid. A
// third grid rebuilt before every search shows that no result depends on an earlier search.
#include <gtest/gtest.h>

#include <random>

#include "engine/game_object.hpp"
#include "game/board/grid_cell.hpp"
#include "game/board/grid_manager.hpp"
#include "game/board/pathfinding.hpp"
#include "support/runtime_fixture.hpp"

namespace {

using Indices = std::vector<std::array<int, 2>>;

class PathfindingEquivalenceTest : public testing_support::RuntimeTest {
protected:
    struct Searcher {
        game::GridManager* grid;
        game::Pathfinding* search;
        int stuck = 0;
    };
    Searcher MakeSearcher(engine::Scene& scene) {
        auto* object = scene.CreateObject("Navigation");
        Searcher s{object->AddComponent<game::GridManager>(), object->AddComponent<game::Pathfinding>()};
        s.search->gridManager = s.grid;
        return s;
    }
    /// gCost, hCost and parent indices of every node (parent -1, -1 when it has none).
    static std::vector<std::array<int, 4>> NodeStates(const game::GridManager& grid) {
        std::vector<std::array<int, 4>> out;
        out.reserve(grid.nodes.elements().size());
        for (const auto& n : grid.nodes.elements()) {
            const game::Node* p = n->parent;
            out.push_back({n->gCost, n->hCost, p != nullptr ? p->gridX : -1, p != nullptr ? p->gridY : -1});
        }
        return out;
    }
    static Indices StoredPath(const game::GridManager& grid) {
        Indices out;
        for (const auto& n : grid.path)
            out.push_back({n->gridX, n->gridY});
        return out;
    }
};

TEST_F(PathfindingEquivalenceTest, FastSearchMatchesThePlainOneOnRandomBoards) {
    constexpr int kMax = 20;
    auto& scene = EmptyScene();
    std::vector<game::GridCell*> pool;
    for (int k = 0; k < kMax * kMax; ++k)
        pool.push_back(scene.CreateObject("Cell")->AddComponent<game::GridCell>());
    Searcher fast = MakeSearcher(scene), plain = MakeSearcher(scene), fresh = MakeSearcher(scene);

    std::mt19937 rng(20240611);
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    int found = 0, failed = 0, longest = 0;
    for (int board = 0; board < 2000; ++board) {
        const int X = uniform(1, kMax), Y = uniform(1, kMax);
        const int wallPercent = uniform(0, 45);
        game::Grid2D<game::GridCell*> cells(X, Y);
        for (int j = 0; j < X; ++j) {
            for (int i = 0; i < Y; ++i) {
                game::GridCell* cell = pool[static_cast<std::size_t>(j) * kMax + static_cast<std::size_t>(i)];
                cell->transform()->SetPosition({j - (X - 1) / 2.0f, 0.0f, i - (Y - 1) / 2.0f});
                cell->IsWalkable = uniform(0, 99) >= wallPercent;
                cells[j][i] = cell;
            }
        }
        for (Searcher* s : {&fast, &plain, &fresh}) {
            s->grid->SetupGrid(1.0f, cells, engine::Vec2(X, Y));
            s->grid->CreateGrid();
        }
        auto position = [&](int X_, int Y_) -> engine::Vec3 {
            if (uniform(0, 9) == 0) {
                // Anywhere, also beyond the board and between cells.
                std::uniform_real_distribution<float> f(-1.0f, 1.0f);
                return {f(rng) * (X_ / 2.0f + 2.0f), 0.0f, f(rng) * (Y_ / 2.0f + 2.0f)};
            }
            return {uniform(0, X_ - 1) - (X_ - 1) / 2.0f, 0.0f, uniform(0, Y_ - 1) - (Y_ - 1) / 2.0f};
        };
        for (int search = 0; search < 5; ++search) {
            const engine::Vec3 start = position(X, Y), target = position(X, Y);
            const bool includeLastMove = uniform(0, 3) != 0;
            if (uniform(0, 3) == 0) {
                // Change a cell between searches, as boxes and cats do.
                cells[uniform(0, X - 1)][uniform(0, Y - 1)]->IsWalkable ^= true;
            }
            if (uniform(0, 4) == 0) {
                for (Searcher* s : {&fast, &plain, &fresh})
                    s->search->ResetPath();
            }
            const int stuckBefore = fast.stuck;
            fast.search->UpdateNavigation();
            fast.search->FindPath(start, target, includeLastMove, [&] { ++fast.stuck; });
            plain.search->UpdateNavigation();
            plain.search->FindPathReference(start, target, includeLastMove, [&] { ++plain.stuck; });
            // A rebuilt grid loses the stored path; keep it so that failures compare equal.
            auto kept = fresh.grid->path;
            fresh.grid->CreateGrid();
            fresh.grid->path = kept;
            fresh.search->FindPath(start, target, includeLastMove, [&] { ++fresh.stuck; });

            const std::string where = "board " + std::to_string(board) + " search " + std::to_string(search);
            ASSERT_EQ(fast.stuck, plain.stuck) << where;
            ASSERT_EQ(fresh.stuck, plain.stuck) << where;
            const Indices path = StoredPath(*fast.grid);
            ASSERT_EQ(path, StoredPath(*plain.grid)) << where;
            ASSERT_EQ(path, StoredPath(*fresh.grid)) << where;
            ASSERT_EQ(NodeStates(*fast.grid), NodeStates(*plain.grid)) << where;
            if (fast.stuck != stuckBefore) {
                ++failed;
            } else {
                ++found;
                longest = std::max(longest, static_cast<int>(path.size()));
            }
        }
    }
    // The boards must have exercised both outcomes and long searches.
    EXPECT_GT(found, 2000);
    EXPECT_GT(failed, 700);
    EXPECT_GT(longest, 30);
}

}  // namespace
