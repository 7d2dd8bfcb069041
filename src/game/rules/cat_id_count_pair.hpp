// A cat ID with a number of cats of that ID: what a box accepts, or still expects.
#pragma once

#include <cstdint>

namespace game {

struct CatIdCountPair {
    std::int32_t id = 0;
    std::int32_t count = 0;
};

}  // namespace game
