// The atomic file writer: the new bytes replace the file whole, a leftover or planted temp file is
// removed without being followed, a link at the target keeps pointing at the new content, and a failed
// write leaves the old file as it was.
#include "engine/atomic_file_writer.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/temp_dir.hpp"

namespace {

using engine::WriteFileAtomically;
namespace fs = std::filesystem;

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(AtomicFileWriterTest, CreatesAndReplacesAndLeavesNoTempFile) {
    testing_support::TempDir dir;
    const fs::path file = dir / "levels.json";
    ASSERT_EQ(WriteFileAtomically(file, "first"), "");
    EXPECT_EQ(ReadText(file), "first");
    ASSERT_EQ(WriteFileAtomically(file, std::string("se\0cond", 7)), "");
    EXPECT_EQ(ReadText(file), std::string("se\0cond", 7));
    EXPECT_FALSE(fs::exists(dir / "levels.json.tmp"));
}

TEST(AtomicFileWriterTest, LeftoverTempFileIsReplaced) {
    testing_support::TempDir dir;
    std::ofstream(dir / "a.json.tmp") << "half a file from a killed run";
    ASSERT_EQ(WriteFileAtomically(dir / "a.json", "whole"), "");
    EXPECT_EQ(ReadText(dir / "a.json"), "whole");
    EXPECT_FALSE(fs::exists(dir / "a.json.tmp"));
}

TEST(AtomicFileWriterTest, PlantedTempLinkIsNotFollowed) {
    testing_support::TempDir dir;
    std::ofstream(dir / "victim") << "keep me";
    fs::create_symlink(dir / "victim", dir / "a.json.tmp");
    ASSERT_EQ(WriteFileAtomically(dir / "a.json", "new"), "");
    EXPECT_EQ(ReadText(dir / "victim"), "keep me");
    EXPECT_EQ(ReadText(dir / "a.json"), "new");
    EXPECT_FALSE(fs::is_symlink(dir / "a.json"));
}

TEST(AtomicFileWriterTest, LinkedTargetIsUpdatedAndTheLinkKept) {
    testing_support::TempDir dir;
    fs::create_directory(dir / "real");
    std::ofstream(dir / "real" / "prefs.json") << "old";
    fs::create_symlink(fs::path("real") / "prefs.json", dir / "prefs.json");  // relative link
    ASSERT_EQ(WriteFileAtomically(dir / "prefs.json", "new"), "");
    EXPECT_TRUE(fs::is_symlink(dir / "prefs.json"));
    EXPECT_EQ(ReadText(dir / "real" / "prefs.json"), "new");
    EXPECT_EQ(ReadText(dir / "prefs.json"), "new");
}

TEST(AtomicFileWriterTest, FailureNamesTheFileAndKeepsTheOldOne) {
    testing_support::TempDir dir;
    const std::string missingFolder = WriteFileAtomically(dir / "no" / "such" / "a.json", "x");
    EXPECT_NE(missingFolder.find((dir / "no" / "such" / "a.json.tmp").string()), std::string::npos)
        << missingFolder;
    EXPECT_NE(missingFolder.find("cannot be created"), std::string::npos) << missingFolder;

    // A folder in the way of the rename: the write fails and the folder is untouched.
    fs::create_directory(dir / "taken");
    std::ofstream(dir / "taken" / "inside") << "x";
    const std::string intoFolder = WriteFileAtomically(dir / "taken", "y");
    EXPECT_NE(intoFolder.find("cannot be replaced"), std::string::npos) << intoFolder;
    EXPECT_TRUE(fs::is_directory(dir / "taken"));
    EXPECT_FALSE(fs::exists(dir / "taken.tmp"));
}

}  // namespace
