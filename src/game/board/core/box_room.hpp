// Whether a box can still take a cat of a kind: the room rule shared by the box, the pair check, the
// hints and the solver's model.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

#include "game/rules/cat_id_count_pair.hpp"

namespace game::board_core {

/// True when the box has a slot left and one of its entries for `catID` still waits for a cat.
/// `stillExpected` holds, per cat ID the box takes, how many more cats of it may be reserved.
inline bool HasRoomFor(std::span<const CatIdCountPair> stillExpected, int slotsLeft, std::int32_t catID) {
    return slotsLeft > 0 && std::any_of(stillExpected.begin(), stillExpected.end(),
                                        [catID](const auto& p) { return p.id == catID && p.count > 0; });
}

}  // namespace game::board_core
