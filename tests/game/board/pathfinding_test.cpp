// Path search: what a search returns and stores, how it fails, which of several ways it takes, and the
// developer keys.
#include "game/board/pathfinding.hpp"

#include <gtest/gtest.h>

#include "engine/game_object.hpp"
#include "game/board/grid_cell.hpp"
#include "support/board_text_fixture.hpp"
#include "support/runtime_fixture.hpp"

namespace {

using testing_support::CellIndex;
using testing_support::TextBoard;
using Cells = std::vector<CellIndex>;

// Runs the path search on boards drawn as rows of text, where the bottom row is y = 0 and columns
// count from the left. A test builds its board with Board(), then calls Path(), which turns two
// marked cells into positions, runs GetPath and turns the result back into cell indices. Failures
// are counted in stuck, while the grid manager's path keeps the last stored result, so a test that
// must see an empty result after an earlier success calls ResetPath first. FindPath is called
// directly where the walkability refresh of GetPath must be left out.
class PathfindingTest : public testing_support::RuntimeTest {
protected:
    // Each call starts an empty scene and replaces the earlier board, but stuck runs on. A loop
    // that counts failures per case has to set it to zero itself.
    TextBoard& Board(const std::vector<std::string>& rows) {
        auto& scene = EmptyScene();
        board = std::make_unique<TextBoard>(scene, rows);
        board->AddNavigation(scene);
        return *board;
    }
    /// Cells of the path from the cell marked `from` to the cell marked `to`, counting stuck calls.
    Cells Path(char from, char to, bool includeLastMove = true) {
        return board->CellsAt(board->pathfinding->GetPath(board->At(from), board->At(to), includeLastMove,
                                                          [this] { ++stuck; }));
    }
    // Null until Board() has run, and Path() uses it without a check.
    std::unique_ptr<TextBoard> board;
    int stuck = 0;
};

// S is {0, 0} and T is {2, 2}, so six ways of four steps tie, and the exact cells pin which one is
// taken. The way back is not the way out reversed: both begin with a step along x.
TEST_F(PathfindingTest, OpenThreeByThreeGoesAlongXFirstWithoutDiagonals) {
    Board({"..T", "...", "S.."});
    EXPECT_EQ(Path('S', 'T'), (Cells{{1, 0}, {1, 1}, {2, 1}, {2, 2}}));
    EXPECT_EQ(Path('S', 'T', false), (Cells{{1, 0}, {1, 1}, {2, 1}})) << "without the last move";
    EXPECT_EQ(Path('T', 'S'), (Cells{{1, 2}, {1, 1}, {0, 1}, {0, 0}}));
    EXPECT_EQ(stuck, 0);
    const auto& path = board->gridManager->path;
    ASSERT_EQ(path.size(), 4u);
    // The latest search ran from T to S, so the last stored node is the one at {0, 0}. Comparing
    // pointers shows it is the same object and not an equal copy.
    EXPECT_EQ(path.back().get(), board->gridManager->nodes[0][0].get()) << "the path holds the grid's nodes";
}

TEST_F(PathfindingTest, ShortSearches) {
    struct Case {
        std::vector<std::string> rows;
        char to;
        bool includeLastMove;
        Cells path;
        const char* what;
    };
    const Case cases[] = {
        {{"S.."}, 'S', true, {}, "start and target on one node"},
        {{"S.."}, 'S', false, {}, "start and target on one node, without the last move"},
        {{"ST."}, 'T', true, {{1, 0}}, "a neighbour"},
        {{"ST."}, 'T', false, {}, "a neighbour, without the last move"},
        {{"T", "S"}, 'T', true, {{0, 1}}, "a neighbour along z"},
    };
    for (const auto& c : cases) {
        Board(c.rows);
        EXPECT_EQ(Path('S', c.to, c.includeLastMove), c.path) << c.what;
    }
    // An empty path alone does not mean failure. Three of the five cases return one, and the stuck
    // count is what tells them from an unreachable target.
    EXPECT_EQ(stuck, 0);
}

TEST_F(PathfindingTest, SearchFromAndToTheSameNodeEmptiesTheStoredPath) {
    // It succeeds, so it replaces the stored path, even though the start node is blocked.
    Board({"#.T"});
    // Opened on the cell, which GetPath carries over to the node. The search that follows fills
    // the stored path, so the later one has something to empty.
    board->Cell(0, 0)->IsWalkable = true;
    EXPECT_EQ(Path('#', 'T'), (Cells{{1, 0}, {2, 0}}));
    board->Cell(0, 0)->IsWalkable = false;
    EXPECT_TRUE(Path('#', '#').empty());
    EXPECT_TRUE(board->gridManager->path.empty());
    EXPECT_EQ(stuck, 0);
}

// A blocked start is accepted here, whereas a blocked target fails in the first case of the next
// test.
TEST_F(PathfindingTest, StartOnABlockedCellStillSearches) {
    // A cat's own cell is blocked while it stands there.
    Board({"#.T"});
    EXPECT_EQ(Path('#', 'T'), (Cells{{1, 0}, {2, 0}}));
}

TEST_F(PathfindingTest, UnreachableTargetsCallTheStuckActionOnce) {
    struct Case {
        std::vector<std::string> rows;
        char to;
    };
    const Case cases[] = {
        {{"S.#"}, '#'},                      // target blocked, beside a free cell
        {{"S#T"}, 'T'},                      // walled off in a row
        {{"S.#..", "..#.T", "..#.."}, 'T'},  // a wall across the board
        {{"S...", ".##.", ".#T#", "..#."}, 'T'},
    };
    for (const auto& c : cases) {
        Board(c.rows);
        stuck = 0;
        EXPECT_TRUE(Path('S', c.to).empty()) << c.rows[0];
        EXPECT_EQ(stuck, 1) << c.rows[0];
        // Without a stuck action a failure is silent.
        board->pathfinding->FindPath(board->At('S'), board->At(c.to), true);
        // The board is new for each case and neither search on it succeeded, so nothing was ever
        // stored.
        EXPECT_TRUE(board->gridManager->path.empty());
    }
}

TEST_F(PathfindingTest, FailedSearchKeepsTheEarlierPathUntilReset) {
    Board({"S.A", "###", "..T"});
    EXPECT_EQ(Path('S', 'A'), (Cells{{1, 2}, {2, 2}}));
    EXPECT_EQ(Path('S', 'T'), (Cells{{1, 2}, {2, 2}})) << "the failed search returns the old path";
    EXPECT_EQ(stuck, 1);
    // With nothing stored any more, the same failing search has no old path to give back and
    // returns an empty one.
    board->pathfinding->ResetPath();
    EXPECT_TRUE(Path('S', 'T').empty());
    EXPECT_EQ(stuck, 2);
}

TEST_F(PathfindingTest, GetPathRefreshesWalkabilityFirst) {
    Board({"S.T"});
    board->Cell(1, 0)->IsWalkable = false;
    board->pathfinding->FindPath(board->At('S'), board->At('T'), true, [this] { ++stuck; });
    EXPECT_EQ(board->gridManager->path.size(), 2u) << "FindPath alone uses the nodes as they are";
    // The search above stored two cells. Without this reset the failing GetPath would hand them
    // back and look like a success. The count ends at 1 because only the second search fails.
    board->pathfinding->ResetPath();
    EXPECT_TRUE(Path('S', 'T').empty());
    EXPECT_EQ(stuck, 1);
}

TEST_F(PathfindingTest, PositionsAreTheCellsCurrentPositions) {
    Board({"S.T"});
    Path('S', 'T');
    // Moved after the search, so the new position can only come out if GetPathPositions reads the
    // transforms when it is called.
    board->Cell(1, 0)->transform()->SetPosition({0.0f, 0.5f, 3.0f});
    const auto positions = board->pathfinding->GetPathPositions();
    ASSERT_EQ(positions.size(), 2u);
    EXPECT_EQ(positions[0], engine::Vec3(0.0f, 0.5f, 3.0f));
    EXPECT_EQ(positions[1], board->Position(2, 0));
}

TEST_F(PathfindingTest, ResultsDoNotDependOnEarlierSearches) {
    Board({".....", ".#.#.", "..#..", "#...."});
    std::vector<Cells> paths;
    for (int round = 0; round < 2; ++round) {
        paths.push_back(
            board->CellsAt(board->pathfinding->GetPath(board->Position(0, 1), board->Position(4, 3), true)));
        // Two searches between other cells leave their costs and parents in the nodes before the
        // first search is run again.
        board->pathfinding->GetPath(board->Position(4, 3), board->Position(1, 0), true);
        board->pathfinding->GetPath(board->Position(4, 0), board->Position(0, 3), true);
    }
    EXPECT_EQ(paths[0], paths[1]);
    board->gridManager->CreateGrid();
    EXPECT_EQ(board->CellsAt(board->pathfinding->GetPath(board->Position(0, 1), board->Position(4, 3), true)),
              paths[0])
        << "fresh nodes give the same path";
}

TEST_F(PathfindingTest, ReplacementRuleCanReturnALongerWay) {
    // The way along the top row is 7 steps. Nodes on it reach the open list with a lower fCost but no
    // lower hCost than the nodes the scan keeps, so they are passed over and the search closes the top
    // row from the gap at column 3 instead.
    Board({"......", "S#..#T", ".....#"});
    const Cells path = Path('S', 'T');
    // Nine steps where seven would do. The pick rule is part of the expected behaviour, so a
    // change that makes the search return the shortest way fails here.
    EXPECT_EQ(path, (Cells{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}, {4, 2}, {5, 2}, {5, 1}}));
    EXPECT_GT(path.size(), 7u);
    // The result is still a walk over free side neighbours.
    CellIndex at = board->Marked('S');
    // The start is not in the path, so the first step is measured from S itself: {0, 1} to {0, 0}
    // gives 0 + 1 = 1. A diagonal step would give 2 and a repeated cell 0.
    for (const CellIndex& step : path) {
        EXPECT_EQ(std::abs(step[0] - at[0]) + std::abs(step[1] - at[1]), 1);
        EXPECT_TRUE(board->Cell(step[0], step[1])->IsWalkable);
        at = step;
    }
}

TEST_F(PathfindingTest, DigitOneLogsTheStoredPathAndDigitTwoClearsIt) {
    Board({"S.T"});
    // Values that show the log format: a negative number, and 1/3, which is cut to 0.33. The
    // second logged line is T, which stands at x = 1 in a row of three centred on zero.
    board->Cell(1, 0)->transform()->SetPosition({-1.5f, 0.25f, 1.0f / 3.0f});
    Path('S', 'T');
    rt->input().QueueKeyPress(engine::Key::Digit1);
    Frames(1);
    std::vector<std::string> lines;
    for (const auto& l : logs->lines()) {
        EXPECT_EQ(l.level, engine::LogLevel::Info);
        lines.push_back(l.text);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"(-1.50, 0.25, 0.33)", "(1.00, 0.00, 0.00)"}));
    EXPECT_EQ(board->gridManager->path.size(), 2u);

    logs->Clear();
    rt->input().QueueKeyPress(engine::Key::Digit1);
    rt->input().QueueKeyPress(engine::Key::Digit2);
    Frames(1);
    EXPECT_EQ(logs->lines().size(), 2u);
    EXPECT_EQ(board->gridManager->path.size(), 2u) << "digit 2 is not looked at when digit 1 was pressed";

    // Cleared so that the empty log checked below shows that digit 2 writes nothing of its own.
    logs->Clear();
    rt->input().QueueKeyPress(engine::Key::Digit2);
    Frames(1);
    EXPECT_TRUE(board->gridManager->path.empty());
    EXPECT_TRUE(logs->lines().empty());
    rt->input().QueueKeyPress(engine::Key::Digit1);
    Frames(1);
    EXPECT_TRUE(logs->lines().empty()) << "an empty path logs nothing";
}

// First no grid manager is assigned, then one on which neither SetupGrid nor CreateGrid was
// called. Both end as an ordinary failure, with an empty path and the stuck action called, twice
// in all.
TEST_F(PathfindingTest, WithoutAGridThereIsNoWay) {
    auto& scene = EmptyScene();
    auto* alone = scene.CreateObject("Pathfinding")->AddComponent<game::Pathfinding>();
    EXPECT_TRUE(alone->GetPath({0, 0, 0}, {1, 0, 0}, true, [this] { ++stuck; }).empty());
    alone->gridManager = scene.CreateObject("Grid")->AddComponent<game::GridManager>();
    EXPECT_TRUE(alone->GetPath({0, 0, 0}, {1, 0, 0}, true, [this] { ++stuck; }).empty());
    EXPECT_EQ(stuck, 2);
}

}  // namespace
