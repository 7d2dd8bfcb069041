// Which cells of the board a cat may walk over: the rule, and the mask the other rules read.
//
// A cell is free unless a cat stands on it, a box covers it that is not open to this walk, or it is a
// bare rock. A rock counts only where nothing stood on it when the level began: the game blocks a cell
// under a cat or a box whatever its ground is and frees it when the cat sets off or the box vanishes.
// The scene builder, the cells and boxes during play, and the solver's model all follow this rule; the
// game keeps the result in its cells, the model works it out from its position.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace game::board_core {

/// One byte per cell (numbered as BoardShape numbers them), nonzero where a cat may walk.
using FreeCells = std::vector<std::uint8_t>;
using FreeCellsView = std::span<const std::uint8_t>;

/// Whether a rock blocks a cell for good: it does only when nothing stood on it at the start.
constexpr bool IsBareRock(bool rock, bool occupiedAtStart) {
    return rock && !occupiedAtStart;
}

/// The free-cell rule for one cell.
constexpr bool IsFree(bool bareRock, bool catOnIt, bool closedBoxOnIt) {
    return !bareRock && !catOnIt && !closedBoxOnIt;
}

}  // namespace game::board_core
