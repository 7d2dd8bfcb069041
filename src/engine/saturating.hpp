// Adding to a stored 32-bit integer without overflow: the sum is held at the type's limits. Stored
// values (the level number, the play count, money) grow for as long as the game is played, and a wrap
// would send a player at the top back to the bottom.
#pragma once

#include <cstdint>
#include <limits>

namespace engine {

struct SaturatedSum {
    std::int32_t value;
    bool clamped;  ///< the true sum lay beyond the limits
};

/// `value + delta`, clamped to the 32-bit range.
constexpr SaturatedSum SaturatingAdd(std::int32_t value, std::int64_t delta) {
    constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    // A delta beyond +-2^33 lands past a limit from any value; clamped there, the sum cannot overflow.
    constexpr std::int64_t kFar = std::int64_t(1) << 33;
    const std::int64_t d = delta < -kFar ? -kFar : delta > kFar ? kFar : delta;
    const std::int64_t sum = value + d;
    if (sum < kMin)
        return {static_cast<std::int32_t>(kMin), true};
    if (sum > kMax)
        return {static_cast<std::int32_t>(kMax), true};
    return {static_cast<std::int32_t>(sum), false};
}

}  // namespace engine
