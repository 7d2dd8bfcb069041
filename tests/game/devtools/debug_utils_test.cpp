// The log formatting of sequences and maps.
#include "game/devtools/debug_utils.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Pins the exact text for containers passed by pointer: braces around the items, a comma and a
// space between them, key:value for map entries.
TEST(DebugUtilsTest, SequencesAndMaps) {
    const std::vector<int> none_ = {};
    const std::vector<int> numbers{1, 2, 3};
    const std::map<int, std::string> m{{1, "a"}, {2, "b"}};
    EXPECT_EQ(game::DebugUtils::ToString(&numbers), "{1, 2, 3}");
    EXPECT_EQ(game::DebugUtils::ToString(&none_), "{}");
    EXPECT_EQ(game::DebugUtils::ToString(&m), "{1:a, 2:b}");
    // A bare nullptr carries no element type, so the cast names one.
    EXPECT_EQ(game::DebugUtils::ToString(static_cast<const std::vector<int>*>(nullptr)), "null");
}

}  // namespace
