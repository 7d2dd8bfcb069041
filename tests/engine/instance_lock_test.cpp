// One copy of the game per data folder: a second taker is refused with a message naming the folder
// until the first lets go.
#include "engine/instance_lock.hpp"

#include <gtest/gtest.h>

#include "support/temp_dir.hpp"

namespace {

TEST(InstanceLockTest, ASecondCopyOnTheSameFolderIsRefusedUntilTheFirstCloses) {
    testing_support::TempDir dir;
    const std::filesystem::path folder = dir.path() / "not" / "made" / "yet";
    std::string error;
    auto first = engine::InstanceLock::Take(folder, error);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(error.empty());
    EXPECT_TRUE(std::filesystem::is_directory(folder)) << "the folder is made for its lock";

    auto second = engine::InstanceLock::Take(folder, error);
    EXPECT_EQ(second, nullptr);
    EXPECT_NE(error.find("already running with the data folder " + folder.string()), std::string::npos)
        << error;

    std::string other;
    EXPECT_NE(engine::InstanceLock::Take(dir.path() / "elsewhere", other), nullptr)
        << "another folder is free";
    first.reset();
    error.clear();
    EXPECT_NE(engine::InstanceLock::Take(folder, error), nullptr) << "free once the first copy has gone";
    EXPECT_TRUE(error.empty());
}

}  // namespace
