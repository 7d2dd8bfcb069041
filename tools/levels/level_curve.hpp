// The difficulty curve of a whole level list: each level's figures (board, cats, kinds, boxes, dead
// first moves, states the solver searched, and how often random play by the game's rules gets stuck),
// one difficulty score per level, and the shape the list must keep:
//
// - a rising trend in every block of 10 levels (1-10, 11-20, ...): the score's least-squares slope over
//   the block, its breathers left out, is above zero, and no block's mean sinks below 3/4 of the
//   highest block mean before it (once the biggest boards are reached the blocks hold their level);
// - a breather at least every 10 levels: a level whose score is at most 3/4 of both neighbours';
// - no two hard levels in a row among the first 50 (hard: two or more dead first moves and stuck in at
//   least half of the random plays).
//
// The score is cats x (0.25 + stuck rate): bigger boards count, and so does how easily a player goes
// wrong on them.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "content/level_data.hpp"

namespace levels {

struct LevelFigures {
    std::string name;  ///< the level file's name
    int columns = 0;
    int rows = 0;
    int cats = 0;
    int kinds = 0;
    int boxes = 0;
    bool solvable = false;
    int deadFirstMoves = 0;
    std::size_t statesSearched = 0;
    double stuckRate = 0;
    std::string intro;

    double Score() const { return cats * (0.25 + stuckRate); }
    bool Hard() const { return deadFirstMoves >= 2 && stuckRate >= 0.5; }
};

/// Random plays per level for the stuck rate.
constexpr int kCurvePlays = 400;

LevelFigures MeasureLevel(const content::LevelData& level, const std::string& name, int plays = kCurvePlays);

/// Indices of the breathers: levels scoring at most 3/4 of both neighbours.
std::vector<std::size_t> Breathers(const std::vector<LevelFigures>& levels);

/// What breaks the curve's shape, one line per fault; empty when the shape holds.
std::vector<std::string> CheckCurveShape(const std::vector<LevelFigures>& levels);

/// Measures every level of a list file, prints a table and the shape check. 0 when every level is
/// proven solvable and the shape holds; a list without levels is refused.
int RunCurve(const std::string& listFile, std::ostream& out, std::ostream& err);

}  // namespace levels
