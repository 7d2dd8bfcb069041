// Navigation grid: nodes made from cells, the world-to-node lookup with clamping and half-to-even
// rounding, neighbour order, walkability refresh and the debug view.
#include "game/board/grid_manager.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/board/grid_cell.hpp"
#include "support/board_text_fixture.hpp"
#include "support/runtime_fixture.hpp"

namespace {

using testing_support::CellIndex;
using testing_support::TextBoard;

// Holds one board at a time for tests that need only an open one; tests with walls or moved cells
// build their own TextBoard.
class GridManagerTest : public testing_support::RuntimeTest {
protected:
    /// An open board of `columns` by `rows` with navigation.
    TextBoard& Open(int columns, int rows) {
        // Assigning the new board destroys the previous one, so a reference returned by an earlier
        // call must not be used after the next call.
        board = std::make_unique<TextBoard>(EmptyScene(),
                                            std::vector<std::string>(rows, std::string(columns, '.')));
        board->AddNavigation(*rt->scenes().GetActiveScene());
        return *board;
    }
    CellIndex Lookup(float x, float z) {
        // The node is read without a null check, so a grid must have been created first; the
        // lookup without nodes is tested directly on a manager instead.
        const game::Node* n = board->gridManager->NodeFromWorldPoint({x, 0.0f, z});
        return {n->gridX, n->gridY};
    }
    std::unique_ptr<TextBoard> board;
};

TEST_F(GridManagerTest, CreateGridMirrorsEveryCell) {
    auto& scene = EmptyScene();
    TextBoard b(scene, {"#..", "..#"});
    // The cell is moved off its regular place before the nodes are made, so a position worked out
    // from the indices would not match below.
    b.Cell(1, 0)->gameObject()->transform()->SetPosition({7.0f, 1.0f, 9.0f});
    b.AddNavigation(scene);
    const auto& nodes = b.gridManager->nodes;
    ASSERT_EQ(nodes.width(), 3);
    ASSERT_EQ(nodes.height(), 2);
    for (int x = 0; x < 3; ++x) {
        for (int y = 0; y < 2; ++y) {
            // Nodes are indexed by column first, then row, with row 0 at the bottom.
            const game::Node& n = *nodes[x][y];
            EXPECT_EQ(n.gridX, x);
            EXPECT_EQ(n.gridY, y);
            EXPECT_EQ(n.ConnectedGridCell, b.Cell(x, y));
            EXPECT_EQ(n.walkable, b.Cell(x, y)->IsWalkable);
            EXPECT_EQ(n.worldPosition, b.Cell(x, y)->transform()->position()) << "the cell's own position";
            EXPECT_EQ(n.gCost, 0);
            EXPECT_EQ(n.parent, nullptr);
        }
    }
    // The '#' that opens the first text line is at column 0 in the top row, y = 1; the one that
    // ends the second line is at column 2, y = 0.
    EXPECT_FALSE(nodes[0][1]->walkable);
    EXPECT_FALSE(nodes[2][0]->walkable);
    EXPECT_FLOAT_EQ(b.gridManager->nodeHalfSize, 0.5f);
}

TEST_F(GridManagerTest, UpdateNavigationCopiesWalkabilityOnly) {
    auto& b = Open(2, 2);
    // The raw pointer is kept to show later that the refresh changes this very node and does not
    // replace it.
    game::Node* before = b.gridManager->nodes[1][1].get();
    b.Cell(1, 1)->IsWalkable = false;
    EXPECT_TRUE(before->walkable) << "nodes keep the flag they were made with";
    b.gridManager->UpdateNavigation();
    EXPECT_FALSE(before->walkable);
    EXPECT_EQ(b.gridManager->nodes[1][1].get(), before) << "no new nodes";
    b.Cell(1, 1)->SetWalkable(true);
    // A single node can also be refreshed from its cell, without going through the manager.
    before->UpdateNode();
    EXPECT_TRUE(before->walkable);
}

TEST_F(GridManagerTest, InactiveCellObjectsStillMakeWalkableNodes) {
    auto& scene = EmptyScene();
    TextBoard b(scene, {"..."});
    // The object is switched off before the nodes are made; only the cell's walkable flag decides,
    // not whether its object is active.
    b.Cell(1, 0)->gameObject()->SetActive(false);
    b.AddNavigation(scene);
    EXPECT_TRUE(b.gridManager->nodes[1][0]->walkable);
    // The path runs straight through the inactive cell. It leaves out the start, so going from
    // column 0 to column 2 gives two cells.
    const auto path = b.pathfinding->GetPath(b.Position(0, 0), b.Position(2, 0), true);
    EXPECT_EQ(b.CellsAt(path), (std::vector<CellIndex>{{1, 0}, {2, 0}}));
}

TEST_F(GridManagerTest, CellCentresMapToTheirOwnNodes) {
    // Single-cell axes and both odd and even sizes are covered. Cell centres stay clear of the
    // halfway points: column 3 of 4, centred at 1.5, gives 3 * 3.5 / 4 = 2.625, which rounds to 3.
    for (int columns : {1, 2, 3, 4, 7, 20}) {
        for (int rows : {1, 2, 5, 20}) {
            auto& b = Open(columns, rows);
            for (int j = 0; j < columns; ++j) {
                for (int i = 0; i < rows; ++i) {
                    const engine::Vec3 p = b.Position(j, i);
                    EXPECT_EQ(Lookup(p.x, p.z), (CellIndex{j, i})) << columns << "x" << rows;
                }
            }
        }
    }
}

TEST_F(GridManagerTest, OutsidePositionsGoToTheNearestBorderNode) {
    Open(4, 3);
    struct Case {
        float x, z;
        CellIndex node;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // Each axis is clamped on its own: at (-0.5, -9) the column is 3 * 1.5 / 4 = 1.125, so 1,
    // while the row is held at 0. Infinite coordinates count as outside too and end on the border.
    const Case cases[] = {
        {-9.0f, 0.0f, {0, 1}},  {9.0f, 0.0f, {3, 1}}, {-0.5f, -9.0f, {1, 0}}, {0.5f, 9.0f, {2, 2}},
        {-9.0f, -9.0f, {0, 0}}, {9.0f, 9.0f, {3, 2}}, {-inf, inf, {0, 2}},    {1.5f, -1.0f, {3, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Lookup(c.x, c.z), c.node) << "(" << c.x << ", " << c.z << ")";
    // Height plays no part.
    const game::Node* high = board->gridManager->NodeFromWorldPoint({1.5f, 50.0f, 1.0f});
    EXPECT_EQ((CellIndex{high->gridX, high->gridY}), (CellIndex{3, 2}));
}

TEST_F(GridManagerTest, HalfwayPositionsRoundToTheEvenIndex) {
    // On an axis of n cells a coordinate p gives (n - 1) * (p + n / 2) / n before rounding.
    struct Case {
        int cells;
        float coordinate;
        int index;  // of the halfway value shown
    };
    // The 0.5 and 2.5 cases tell this rule from rounding halves up, which would give 1 and 3. The
    // 1.5 and 3.5 cases tell it from rounding down, which would give 1 and 3 there. For 3 cells at
    // -0.75 the sum is 2 * 0.75 / 3 = 0.5.
    const Case cases[] = {
        {2, 0.0f, 0},    // 0.5 -> 0
        {4, 0.0f, 2},    // 1.5 -> 2
        {6, 0.0f, 2},    // 2.5 -> 2
        {8, 0.0f, 4},    // 3.5 -> 4
        {3, -0.75f, 0},  // 0.5 -> 0
        {3, 0.75f, 2},   // 1.5 -> 2
    };
    for (const auto& c : cases) {
        // The board is square so that one case serves both axes.
        Open(c.cells, c.cells);
        EXPECT_EQ(Lookup(c.coordinate, 0.0f)[0], c.index) << c.cells << " cells at x " << c.coordinate;
        EXPECT_EQ(Lookup(0.0f, c.coordinate)[1], c.index) << c.cells << " cells at z " << c.coordinate;
    }
}

TEST_F(GridManagerTest, BrokenCoordinatesStillGiveANode) {
    Open(3, 3);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN compares false with every number, so an ordinary range check does not catch it; the
    // lookup must still end on a real node, here the first.
    EXPECT_EQ(Lookup(nan, nan), (CellIndex{0, 0}));
    game::GridManager empty;
    EXPECT_EQ(empty.NodeFromWorldPoint({0, 0, 0}), nullptr) << "no nodes before CreateGrid";
}

TEST_F(GridManagerTest, NeighboursComeLeftRightDownUpInsideTheGrid) {
    auto& b = Open(3, 3);
    auto indices = [&](int x, int y) {
        std::vector<CellIndex> out;
        // Comparing whole lists pins the order as well as the members. At a border the missing
        // neighbours are skipped and the others keep their order, so (2, 2) gives left and then
        // down.
        for (const game::Node* n : b.gridManager->GetNeighbours(*b.gridManager->nodes[x][y]))
            out.push_back({n->gridX, n->gridY});
        return out;
    };
    EXPECT_EQ(indices(1, 1), (std::vector<CellIndex>{{0, 1}, {2, 1}, {1, 0}, {1, 2}}));
    EXPECT_EQ(indices(0, 0), (std::vector<CellIndex>{{1, 0}, {0, 1}}));
    EXPECT_EQ(indices(2, 2), (std::vector<CellIndex>{{1, 2}, {2, 1}}));
    EXPECT_EQ(indices(2, 0), (std::vector<CellIndex>{{1, 0}, {2, 1}}));
    // This destroys the board that b refers to, so neither b nor the lambda above may be used from
    // here on; the last check goes through the fixture's board.
    Open(1, 1);
    EXPECT_TRUE(board->gridManager->GetNeighbours(*board->gridManager->nodes[0][0]).empty());
}

TEST_F(GridManagerTest, StoredPathOutlivesARebuild) {
    auto& b = Open(3, 1);
    b.pathfinding->FindPath(b.Position(0, 0), b.Position(2, 0), true);
    // The path holds the cells after the start, so its first node is the one at (1, 0).
    ASSERT_EQ(b.gridManager->path.size(), 2u);
    // The rebuild makes new nodes while the stored path keeps the old ones, which must stay alive
    // for the positions to be read below.
    b.gridManager->CreateGrid();
    EXPECT_NE(b.gridManager->path[0], b.gridManager->nodes[1][0]) << "old nodes are dropped by the grid";
    EXPECT_EQ(b.CellsAt(b.pathfinding->GetPathPositions()), (std::vector<CellIndex>{{1, 0}, {2, 0}}))
        << "but the path still reads its cells";
    b.gridManager->ClearPath();
    EXPECT_TRUE(b.gridManager->path.empty());
}

TEST_F(GridManagerTest, DebugViewShowsTheBoardAndEveryNode) {
    auto& scene = EmptyScene();
    TextBoard b(scene, {"#.."});
    b.AddNavigation(scene);
    // Only the manager is moved, after the nodes were made: the outline follows it to z = 2, while
    // the node boxes stay at their cells.
    b.gridManager->transform()->SetPosition({0.0f, 0.0f, 2.0f});
    // The path leaves out its start, so node 1 keeps the plain walkable colour and only node 2
    // gets the path colour.
    b.pathfinding->FindPath(b.Position(1, 0), b.Position(2, 0), true);
    const auto boxes = b.gridManager->DebugBoxes();
    // One outline for the whole board plus one box for each of the three nodes.
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_TRUE(boxes[0].wire);
    EXPECT_EQ(boxes[0].centre, engine::Vec3(0.0f, 0.0f, 2.0f));
    EXPECT_EQ(boxes[0].size, engine::Vec3(3.0f, 1.0f, 1.0f));
    const engine::Color colors[] = {engine::Color::FromBytes(210, 32, 32, 128),
                                    engine::Color::FromBytes(64, 64, 64, 128),
                                    engine::Color::FromBytes(210, 210, 210, 128)};
    for (int x = 0; x < 3; ++x) {
        // Index 0 is the outline, so the box of node x is at 1 + x.
        const auto& box = boxes[1 + x];
        EXPECT_FALSE(box.wire);
        EXPECT_EQ(box.centre, b.Position(x, 0));
        EXPECT_EQ(box.size, engine::Vec3(1.05f));
        EXPECT_EQ(box.color, colors[x]) << "node " << x << ": blocked, walkable, on the path";
    }
}

}  // namespace
