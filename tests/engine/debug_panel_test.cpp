// The debug options panel: named actions in the order they were added, run by name.
#include "engine/debug_panel.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(DebugPanelTest, ActionsKeepTheirOrderAndRunByName) {
    engine::DebugPanel panel;
    std::vector<std::string> ran;
    panel.Add("PlayNext", [&] { ran.push_back("next"); });
    panel.Add("PlayPrev", [&] { ran.push_back("prev"); });
    panel.Add("PlayNext", [&] { ran.push_back("next2"); });  // replaced in place
    ASSERT_EQ(panel.Actions().size(), 2u);
    EXPECT_EQ(panel.Actions()[0].name, "PlayNext");
    EXPECT_TRUE(panel.Invoke("PlayNext"));
    EXPECT_TRUE(panel.Invoke("PlayPrev"));
    EXPECT_FALSE(panel.Invoke("Nope"));
    EXPECT_EQ(ran, (std::vector<std::string>{"next2", "prev"}));
    EXPECT_TRUE(panel.Remove("PlayPrev"));
    EXPECT_FALSE(panel.Has("PlayPrev"));
    // An action that removes itself while running is safe.
    panel.Add("Once", [&] { panel.Remove("Once"); });
    EXPECT_TRUE(panel.Invoke("Once"));
    EXPECT_FALSE(panel.Has("Once"));
}

}  // namespace
