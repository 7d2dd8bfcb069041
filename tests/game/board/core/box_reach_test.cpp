// The table of cats per box gives the reach test's answer for every cat and box (the box's cells
// opened and made the targets): on random boards with random boxes and cats, after random frees of
// cats' cells and finished boxes, and after taking frees back in any depth.
#include "game/board/core/box_reach.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "game/board/core/reach.hpp"

namespace {

using game::board_core::BoardShape;
using game::board_core::BoxReach;
using game::board_core::FreeCells;
using game::board_core::Reach;

struct Board {
    BoardShape shape;
    FreeCells free;
    std::vector<std::vector<int>> boxes;
    std::vector<int> cats;
    std::vector<bool> catGone, boxDone;
};

Board RandomBoard(std::mt19937& random) {
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    Board board;
    board.shape = {uniform(1, 9), uniform(1, 9)};
    const int cells = board.shape.CellCount();
    std::vector<int> order(static_cast<std::size_t>(cells));
    for (int c = 0; c < cells; ++c)
        order[static_cast<std::size_t>(c)] = c;
    std::shuffle(order.begin(), order.end(), random);
    board.free.assign(static_cast<std::size_t>(cells), 0);
    std::size_t next = 0;
    // Boxes of one to four cells (not always side by side: the table must not care), then cats, then
    // free cells and walls on the rest.
    for (int b = uniform(0, 5); b > 0 && next < order.size(); --b) {
        std::vector<int> box;
        for (int k = uniform(1, 4); k > 0 && next < order.size(); --k)
            box.push_back(order[next++]);
        board.boxes.push_back(box);
    }
    for (int c = uniform(0, cells); c > 0 && next < order.size(); --c)
        board.cats.push_back(order[next++]);
    const int freePercent = uniform(20, 100);
    for (; next < order.size(); ++next)
        board.free[static_cast<std::size_t>(order[next])] = uniform(0, 99) < freePercent ? 1 : 0;
    board.catGone.assign(board.cats.size(), false);
    board.boxDone.assign(board.boxes.size(), false);
    return board;
}

// Every answer of the table against a reach test built afresh from the board's free cells.
void ExpectSameAnswers(const Board& board, const BoxReach& table, int& reaching) {
    Reach reach;
    reach.Build(board.shape, board.free);
    for (std::size_t b = 0; b < board.boxes.size(); ++b) {
        if (board.boxDone[b])
            continue;
        reach.Ask(board.boxes[b], board.boxes[b]);
        const auto into = table.CatsInto(static_cast<int>(b));
        for (std::size_t c = 0; c < board.cats.size(); ++c) {
            if (board.catGone[c])
                continue;
            const bool expected = reach.CanWalkIn(board.cats[c]);
            const bool got = (into[c / 64] >> (c % 64)) & 1;
            ASSERT_EQ(got, expected) << "box " << b << " cat " << c << " on " << board.shape.columns << "x"
                                     << board.shape.rows;
            reaching += expected ? 1 : 0;
        }
    }
    for (int cell = 0; cell < board.shape.CellCount(); ++cell)
        ASSERT_EQ(table.IsFree(cell), board.free[static_cast<std::size_t>(cell)] != 0);
}

TEST(BoxReachTest, AgreesWithTheReachTestAsCellsAreFreedAndTakenBack) {
    std::mt19937 random(20261224);
    int reaching = 0, frees = 0, undos = 0;
    BoxReach table;  // one object for every board: Build must leave nothing of the last one behind
    for (int round = 0; round < 400; ++round) {
        Board board = RandomBoard(random);
        table.Build(board.shape, board.free, board.boxes, board.cats);
        ExpectSameAnswers(board, table, reaching);
        // A stack of frees like the solver's moves: a cat leaves its cell, sometimes finishing a box.
        std::vector<Board> before;
        for (int step = 0; step < 40; ++step) {
            std::vector<int> left;
            for (std::size_t c = 0; c < board.cats.size(); ++c) {
                if (!board.catGone[c])
                    left.push_back(static_cast<int>(c));
            }
            const bool undo = !before.empty() && (left.empty() || random() % 3 == 0);
            if (undo) {
                board = before.back();
                before.pop_back();
                table.Undo();
                ++undos;
            } else if (!left.empty()) {
                before.push_back(board);
                const int cat = left[random() % left.size()];
                std::vector<int> cells{board.cats[static_cast<std::size_t>(cat)]};
                board.catGone[static_cast<std::size_t>(cat)] = true;
                for (std::size_t b = 0; b < board.boxes.size(); ++b) {
                    if (!board.boxDone[b] && random() % 4 == 0) {
                        board.boxDone[b] = true;
                        cells.insert(cells.end(), board.boxes[b].begin(), board.boxes[b].end());
                        break;
                    }
                }
                for (int cell : cells)
                    board.free[static_cast<std::size_t>(cell)] = 1;
                table.Free(cells);
                ++frees;
            } else {
                break;
            }
            ExpectSameAnswers(board, table, reaching);
            if (testing::Test::HasFatalFailure())
                return;
        }
    }
    EXPECT_GT(reaching, 2000);
    EXPECT_GT(frees, 4000);
    EXPECT_GT(undos, 1000);
}

TEST(BoxReachTest, MoreThanOneWordOfCatsAndBoxes) {
    // A 10 x 20 board: a free corridor along row 0, 70 one-cell boxes over rows 1-7 and 90 cats over
    // rows 8-16, so both the cats and the boxes take two words.
    BoardShape shape{10, 20};
    FreeCells free(static_cast<std::size_t>(shape.CellCount()), 0);
    std::vector<std::vector<int>> boxes;
    std::vector<int> cats;
    for (int column = 0; column < 10; ++column) {
        free[static_cast<std::size_t>(shape.Cell(column, 0))] = 1;
        for (int row = 1; row <= 7; ++row)
            boxes.push_back({shape.Cell(column, row)});
        for (int row = 8; row <= 16; ++row)
            cats.push_back(shape.Cell(column, row));
    }
    BoxReach table;
    table.Build(shape, free, boxes, cats);
    // Only the boxes of row 1 touch the corridor, and no cat does; the cats of row 8 touch row 7's boxes.
    for (std::size_t b = 0; b < boxes.size(); ++b) {
        const auto into = table.CatsInto(static_cast<int>(b));
        const int column = static_cast<int>(b) / 7, row = 1 + static_cast<int>(b) % 7;
        for (std::size_t c = 0; c < cats.size(); ++c) {
            const int catColumn = static_cast<int>(c) / 9, catRow = 8 + static_cast<int>(c) % 9;
            const bool expected = row == 7 && catRow == 8 && catColumn == column;
            EXPECT_EQ(((into[c / 64] >> (c % 64)) & 1) != 0, expected) << b << " " << c;
        }
    }
    // Freeing column 9's boxes and the cat at (9, 8) joins those cells to the corridor: the cats
    // beside the joined part, at (9, 9) and (8, 8), now reach every box along the corridor.
    std::vector<int> cells;
    for (int row = 1; row <= 8; ++row)
        cells.push_back(shape.Cell(9, row));
    table.Free(cells);
    const int catBelow = 9 * 9 + 1;   // (9, 9)
    const int catBeside = 8 * 9 + 0;  // (8, 8), beside the freed (9, 8)
    for (int column = 0; column < 9; ++column) {
        const auto into = table.CatsInto(column * 7);  // the box at (column, 1)
        EXPECT_TRUE((into[catBelow / 64] >> (catBelow % 64)) & 1) << column;
        EXPECT_TRUE((into[catBeside / 64] >> (catBeside % 64)) & 1) << column;
    }
    table.Undo();
    const auto into = table.CatsInto(0);
    EXPECT_FALSE((into[catBelow / 64] >> (catBelow % 64)) & 1);
}

}  // namespace
