// The UI strings table: one entry per id at its own index, unique translation keys, no empty text,
// and the number filled into "{0}".
#include "game/ui/ui_strings.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using game::ui::Text;
using game::ui::UiText;

TEST(UiStringsTest, EveryIdHasItsOwnEntryWithAUniqueKeyAndText) {
    const game::ui::UiTextEntry* table = game::ui::UiTextTable();
    std::set<std::string_view> keys;
    for (std::size_t i = 0; i < game::ui::kUiTextCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(static_cast<std::size_t>(table[i].id), i) << "entries follow the order of UiText";
        EXPECT_FALSE(table[i].english.empty());
        EXPECT_FALSE(table[i].key.empty());
        EXPECT_TRUE(keys.insert(table[i].key).second) << "duplicate key " << table[i].key;
        EXPECT_EQ(Text(table[i].id), table[i].english);
    }
}

TEST(UiStringsTest, NumbersAreFilledIn) {
    struct Case {
        std::int64_t value;
        const char* expected;
    } cases[] = {
        {1, "Level 1"}, {12, "Level 12"}, {0, "Level 0"}, {-3, "Level -3"}, {2147483647, "Level 2147483647"}};
    for (const Case& c : cases)
        EXPECT_EQ(Text(UiText::HudLevel, c.value), c.expected);
    // A text without "{0}" stays as it is.
    EXPECT_EQ(Text(UiText::SettingsTitle, 5), std::string(Text(UiText::SettingsTitle)));
    // Out of the table: nothing, not a crash.
    EXPECT_TRUE(Text(UiText::Count).empty());
}

}  // namespace
