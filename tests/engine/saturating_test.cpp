// Sums of stored integers held at the 32-bit limits.
#include "engine/saturating.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Adding a 64-bit delta to a 32-bit value must give the exact sum when it fits, or else the nearer
// 32-bit limit with a clamped flag. One table of cases drives the check, with these constants
// marking the edges.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kMax64 = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin64 = std::numeric_limits<std::int64_t>::min();

TEST(SaturatingAddTest, SumsStopAtTheLimits) {
    struct Case {
        std::int32_t value;
        std::int64_t delta;
        std::int32_t sum;
        bool clamped;
    };
    // Landing exactly on a limit is not clamping; only passing it is. For example -5 + 2147483648
    // is 2147483643, which is kMax - 4 and fits, although the delta alone does not.
    const Case cases[] = {
        {1, 1, 2, false},
        {kMax - 1, 1, kMax, false},
        {kMax, 1, kMax, true},
        {kMax, 100, kMax, true},
        {kMin + 1, -1, kMin, false},
        {kMin, -1, kMin, true},
        {kMin, 1, kMin + 1, false},
        {kMax, -1, kMax - 1, false},
        {0, kMax64, kMax, true},
        {0, kMin64, kMin, true},
        {kMax, kMin64, kMin, true},
        {kMin, kMax64, kMax, true},
        {-5, -std::int64_t(kMin), kMax - 4, false},
        {0, 0, 0, false},
    };
    for (const auto& c : cases) {
        const auto r = engine::SaturatingAdd(c.value, c.delta);
        EXPECT_EQ(r.value, c.sum) << c.value << " + " << c.delta;
        EXPECT_EQ(r.clamped, c.clamped) << c.value << " + " << c.delta;
    }
}

}  // namespace
