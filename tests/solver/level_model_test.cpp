// The solver's model asks the board-rules core for its moves; here the moves of random positions are
// held against a plain flood written separately (the free-cell and room rules spelled out by hand),
// position after position along random plays, including rocks under cats and boxes.
#include "solver/level_model.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "solver/level_generator.hpp"

namespace {

using content::CellRef;
using content::LevelData;
using solver::Move;

LevelData RandomLevel(std::mt19937& random) {
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    LevelData level;
    level.columns = uniform(2, 7);
    level.rows = uniform(2, 7);
    level.blocked.assign(static_cast<std::size_t>(level.rows),
                         std::vector<bool>(static_cast<std::size_t>(level.columns)));
    std::vector<CellRef> cells;
    for (int c = 0; c < level.columns; ++c) {
        for (int r = 0; r < level.rows; ++r)
            cells.push_back({c, r});
    }
    std::shuffle(cells.begin(), cells.end(), random);
    std::size_t next = 0;
    for (int b = uniform(1, 3); b > 0 && next + 2 < cells.size(); --b) {
        content::BoxData box;
        for (int k = uniform(1, 2); k > 0 && next < cells.size(); --k)
            box.cells.push_back(cells[next++]);
        const int first = uniform(1, 3);
        for (int k = 0, kinds = uniform(1, 2); k < kinds; ++k) {
            box.accepts.push_back({first + k, uniform(1, 2)});
            for (int n = 0; n < box.accepts.back().count && next < cells.size(); ++n)
                level.cats.push_back({first + k, cells[next++], 5.0f});
        }
        box.slots = box.AssignedCatCount();
        level.boxes.push_back(box);
    }
    // Rocks anywhere, also under cats and boxes (the game frees those once they have left).
    const int rockPercent = uniform(0, 45);
    for (auto& row : level.blocked) {
        for (std::size_t c = 0; c < row.size(); ++c)
            row[c] = uniform(0, 99) < rockPercent;
    }
    return level;
}

/// The moves of a position found by one flood per cat and box, rules written out by hand.
std::vector<Move> PlainMoves(const LevelData& level, const std::vector<bool>& catLeft,
                             const std::vector<std::vector<int>>& demand) {
    const int columns = level.columns, rows = level.rows;
    std::vector<int> catAt(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), -1),
        boxAt(catAt);
    std::vector<bool> occupiedAtStart(catAt.size(), false);
    auto index = [&](CellRef c) {
        return static_cast<std::size_t>(c.row) * static_cast<std::size_t>(columns) +
               static_cast<std::size_t>(c.column);
    };
    for (std::size_t c = 0; c < level.cats.size(); ++c) {
        occupiedAtStart[index(level.cats[c].at)] = true;
        if (catLeft[c])
            catAt[index(level.cats[c].at)] = static_cast<int>(c);
    }
    auto open = [&](std::size_t b) {
        int sum = 0;
        for (int d : demand[b])
            sum += d;
        return sum > 0;
    };
    for (std::size_t b = 0; b < level.boxes.size(); ++b) {
        for (CellRef c : level.boxes[b].cells) {
            occupiedAtStart[index(c)] = true;
            boxAt[index(c)] = static_cast<int>(b);
        }
    }
    auto free = [&](CellRef c) {
        const std::size_t i = index(c);
        if (level.blocked[c.row][c.column] && !occupiedAtStart[i])
            return false;
        if (catAt[i] >= 0)
            return false;
        return boxAt[i] < 0 || !open(static_cast<std::size_t>(boxAt[i]));
    };
    std::vector<Move> out;
    for (std::size_t b = 0; b < level.boxes.size(); ++b) {
        if (!open(b))
            continue;
        for (std::size_t c = 0; c < level.cats.size(); ++c) {
            if (!catLeft[c])
                continue;
            bool room = false;
            for (std::size_t e = 0; e < level.boxes[b].accepts.size(); ++e)
                room |= level.boxes[b].accepts[e].id == level.cats[c].id && demand[b][e] > 0;
            if (!room)
                continue;
            std::vector<bool> seen(catAt.size(), false);
            std::vector<CellRef> todo{level.cats[c].at};
            seen[index(todo[0])] = true;
            bool reached = false;
            while (!todo.empty() && !reached) {
                const CellRef at = todo.back();
                todo.pop_back();
                const CellRef steps[4] = {{at.column - 1, at.row},
                                          {at.column + 1, at.row},
                                          {at.column, at.row - 1},
                                          {at.column, at.row + 1}};
                for (CellRef n : steps) {
                    if (n.column < 0 || n.row < 0 || n.column >= columns || n.row >= rows || seen[index(n)])
                        continue;
                    seen[index(n)] = true;
                    if (boxAt[index(n)] == static_cast<int>(b))
                        reached = true;
                    else if (free(n))
                        todo.push_back(n);
                }
            }
            if (reached)
                out.push_back({static_cast<int>(c), static_cast<int>(b)});
        }
    }
    return out;
}

TEST(LevelModelTest, MovesMatchAPlainFloodAlongRandomPlays) {
    std::mt19937 random(20261224);
    int positions = 0, moves = 0;
    for (int round = 0; round < 400; ++round) {
        const LevelData level = RandomLevel(random);
        solver::LevelModel model(level);
        std::vector<bool> catLeft(level.cats.size(), true);
        std::vector<std::vector<int>> demand;
        for (const auto& box : level.boxes) {
            demand.emplace_back();
            for (const auto& a : box.accepts)
                demand.back().push_back(a.count);
        }
        std::vector<Move> available;
        for (;;) {
            model.AvailableMoves(available);
            const std::vector<Move> plain = PlainMoves(level, catLeft, demand);
            ASSERT_EQ(available, plain) << "round " << round << " after " << moves << " moves";
            for (int c = 0; c < model.CatCount(); ++c) {
                for (int b = 0; b < model.BoxCount(); ++b) {
                    const bool listed = std::find(plain.begin(), plain.end(), Move{c, b}) != plain.end();
                    ASSERT_EQ(model.IsAllowed({c, b}), listed)
                        << "round " << round << ", cat " << c << ", box " << b;
                }
            }
            ++positions;
            if (available.empty())
                break;
            const Move m = available[random() % available.size()];
            model.Apply(m);
            catLeft[static_cast<std::size_t>(m.cat)] = false;
            auto& accepts = level.boxes[static_cast<std::size_t>(m.box)].accepts;
            for (std::size_t e = 0; e < accepts.size(); ++e) {
                if (accepts[e].id == level.cats[static_cast<std::size_t>(m.cat)].id &&
                    demand[static_cast<std::size_t>(m.box)][e] > 0) {
                    --demand[static_cast<std::size_t>(m.box)][e];
                    break;
                }
            }
            ++moves;
        }
    }
    EXPECT_GT(positions, 1500);
    EXPECT_GT(moves, 1000);
}

// Every pair the model allows, box by box, each asked on its own.
std::vector<Move> AllowedMoves(const solver::LevelModel& model) {
    std::vector<Move> moves;
    for (int b = 0; b < model.BoxCount(); ++b) {
        for (int c = 0; c < model.CatCount(); ++c) {
            if (model.IsAllowed({c, b}))
                moves.push_back({c, b});
        }
    }
    return moves;
}

// Whether the position can be finished: every order of moves tried, positions already found stuck
// remembered, no other pruning.
bool CanFinish(solver::LevelModel& model, std::set<std::string>& stuck) {
    if (model.Solved())
        return true;
    std::string key;
    model.Key(key);
    if (stuck.count(key))
        return false;
    std::vector<Move> moves;
    model.AvailableMoves(moves);
    for (const Move& m : moves) {
        model.Apply(m);
        const bool finished = CanFinish(model, stuck);
        model.Undo(m);
        if (finished)
            return true;
    }
    stuck.insert(key);
    return false;
}

// Plays forward and takes moves back at random (the search's order of Apply and Undo), holding the
// move list against the plain test of every pair and the relaxed-game check against its plain form.
TEST(LevelModelTest, MovesAndRelaxedCheckMatchThePlainFormsAsMovesAreTakenBack) {
    std::mt19937 random(20261225);
    int positions = 0, undone = 0, relaxedDead = 0;
    for (int round = 0; round < 400; ++round) {
        const LevelData level = RandomLevel(random);
        solver::LevelModel model(level);
        std::vector<Move> played, available;
        for (int step = 0; step < 60; ++step) {
            model.AvailableMoves(available);
            ASSERT_EQ(available, AllowedMoves(model)) << "round " << round << ", step " << step;
            const bool relaxed = model.MayAllBeSent();
            ASSERT_EQ(relaxed, model.MayAllBeSentPlain()) << "round " << round << ", step " << step;
            if (!relaxed) {
                // Sound: a position the relaxed game cannot clear can never be finished.
                std::set<std::string> stuck;
                ASSERT_FALSE(CanFinish(model, stuck)) << "round " << round << ", step " << step;
                ++relaxedDead;
            }
            ++positions;
            if (!played.empty() && (available.empty() || random() % 3 == 0)) {
                model.Undo(played.back());
                played.pop_back();
                ++undone;
            } else if (!available.empty()) {
                played.push_back(available[random() % available.size()]);
                model.Apply(played.back());
            } else {
                break;
            }
        }
    }
    EXPECT_GT(positions, 3000);
    EXPECT_GT(undone, 500);
    EXPECT_GT(relaxedDead, 50);  // the check does find dead positions here
}

// Rule 7's shortcut: where the clearing found for a position is said to carry over to the position
// after a move, the relaxed game must clear that position too (the plain form decides). Every move
// of the positions along random plays, on small random levels (where most positions are dead) and
// generated ones of every preset.
TEST(LevelModelTest, ACarriedOverClearingClearsThePositionItIsCarriedTo) {
    std::mt19937 random(20261226);
    std::vector<LevelData> levels;
    for (int n = 0; n < 300; ++n)
        levels.push_back(RandomLevel(random));
    const solver::DifficultyPreset presets[] = {
        solver::DifficultyPreset::Easy, solver::DifficultyPreset::Medium, solver::DifficultyPreset::Hard};
    for (const auto preset : presets) {
        for (std::uint64_t seed = 1; seed <= 6; ++seed) {
            auto settings = solver::PresetSettings(preset, 5, 7);
            settings.attempts = 30;
            const auto generated = solver::GenerateLevel(seed, settings);
            ASSERT_TRUE(generated.ok()) << generated.error;
            levels.push_back(generated.level);
        }
    }
    int carried = 0, deadAfter = 0;
    for (std::size_t n = 0; n < levels.size(); ++n) {
        solver::LevelModel model(levels[n]);
        solver::RelaxedClearing parent, child;
        std::vector<Move> available;
        for (int step = 0; step < 30; ++step) {
            model.AvailableMoves(available);
            if (available.empty())
                break;
            if (model.MayAllBeSent(&parent)) {
                for (const Move& m : available) {
                    model.Apply(m);
                    const bool plain = model.MayAllBeSentPlain();
                    deadAfter += plain ? 0 : 1;
                    if (model.ClearingCarriesOver(parent, m, child)) {
                        ++carried;
                        ASSERT_TRUE(plain) << "level " << n << ", step " << step;
                    }
                    model.Undo(m);
                }
            }
            model.Apply(available[random() % available.size()]);
        }
    }
    EXPECT_GT(carried, 200);
    EXPECT_GT(deadAfter, 15);  // positions a careless carry-over would wrongly pass
}

// More than 64 cats: the model's sets of cats take two words (every shipped level fits one, where the
// move list and the relaxed check take a path of their own). A 10 x 16 board, boxes along the top
// rows, 90 cats packed below with a few holes; random plays with moves taken back, the move list and
// the relaxed check held against their plain forms at every step.
TEST(LevelModelTest, MovesAndRelaxedCheckMatchThePlainFormsWithMoreThan64Cats) {
    std::mt19937 random(20261224);
    int positions = 0;
    for (int round = 0; round < 3; ++round) {
        LevelData level;
        level.columns = 10;
        level.rows = 16;
        level.blocked.assign(16, std::vector<bool>(10, false));
        std::vector<CellRef> low;
        for (int c = 0; c < 10; ++c) {
            for (int r = 0; r < 11; ++r)
                low.push_back({c, r});
        }
        std::shuffle(low.begin(), low.end(), random);
        // 15 boxes of 6 cats over rows 12-15 (two cells each, some taking two IDs); row 11 stays free.
        for (int b = 0; b < 15; ++b) {
            content::BoxData box;
            box.cells = {{b % 5 * 2, 12 + b / 5}, {b % 5 * 2 + 1, 12 + b / 5}};
            const int id = 1 + b % 4;
            if (b % 3 == 0)
                box.accepts = {{id, 3}, {1 + (id % 4), 3}};
            else
                box.accepts = {{id, 6}};
            box.slots = 6;
            level.boxes.push_back(box);
        }
        std::vector<int> ids;
        for (const auto& box : level.boxes) {
            for (const auto& a : box.accepts)
                ids.insert(ids.end(), a.count, a.id);
        }
        std::shuffle(ids.begin(), ids.end(), random);
        for (std::size_t k = 0; k < ids.size(); ++k)
            level.cats.push_back({ids[k], low[k], 5.0f});
        level.blocked[12][9] = level.blocked[3][4] = true;  // rocks under a box and beside the cats
        ASSERT_GT(level.cats.size(), 64u);
        solver::LevelModel model(level);
        std::vector<Move> played, available;
        for (int step = 0; step < 40; ++step) {
            model.AvailableMoves(available);
            ASSERT_EQ(available, AllowedMoves(model)) << "round " << round << ", step " << step;
            ASSERT_EQ(model.MayAllBeSent(), model.MayAllBeSentPlain())
                << "round " << round << ", step " << step;
            ++positions;
            if (!played.empty() && (available.empty() || random() % 4 == 0)) {
                model.Undo(played.back());
                played.pop_back();
            } else if (!available.empty()) {
                played.push_back(available[random() % available.size()]);
                model.Apply(played.back());
            } else {
                break;
            }
        }
    }
    EXPECT_GT(positions, 60);
}

}  // namespace
