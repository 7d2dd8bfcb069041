// Where the player's files go.
#include <gtest/gtest.h>

#include "app/platform/data_directory.hpp"

namespace {

TEST(DataDirectory, FollowsTheXdgRule) {
    struct Case {
        const char* xdg;
        const char* home;
        std::optional<std::filesystem::path> expected;
    };
    // Only an absolute XDG value counts: unset, empty and relative ones all fall back to
    // .local/share under home, and with home unset or empty as well the answer is nullopt.
    const Case cases[] = {
        {"/x/data", "/home/p", std::filesystem::path("/x/data/catnap")},
        {nullptr, "/home/p", std::filesystem::path("/home/p/.local/share/catnap")},
        {"", "/home/p", std::filesystem::path("/home/p/.local/share/catnap")},
        {"relative/dir", "/home/p", std::filesystem::path("/home/p/.local/share/catnap")},
        {nullptr, nullptr, std::nullopt},
        {"", "", std::nullopt},
    };
    // A null pointer cannot be streamed as a C string, so an unset value prints as a word.
    for (const auto& c : cases)
        EXPECT_EQ(app::DataDirectoryFor(c.xdg, c.home), c.expected) << (c.xdg ? c.xdg : "(unset)");
}

}  // namespace
