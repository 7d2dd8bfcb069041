// The atomic file writer: the new bytes replace the file whole, a leftover or planted temp file is
// removed without being followed, a link at the target keeps pointing at the new content, a FIFO or a
// folder is never replaced, and a failed write leaves the old file as it was.
#include "engine/atomic_file_writer.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "support/temp_dir.hpp"

namespace {

using engine::WriteFileAtomically;
namespace fs = std::filesystem;

// Reads in binary, so embedded zero bytes survive. A file that cannot be opened gives an empty
// string, which is why the tests compare with text that is not empty.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(AtomicFileWriterTest, CreatesAndReplacesAndLeavesNoTempFile) {
    testing_support::TempDir dir;
    const fs::path file = dir / "levels.json";
    // The writer returns an error text; an empty one means success.
    ASSERT_EQ(WriteFileAtomically(file, "first"), "");
    EXPECT_EQ(ReadText(file), "first");
    // The length is given because a plain literal would end at the zero byte: 2 characters, the
    // zero and 4 more make 7.
    ASSERT_EQ(WriteFileAtomically(file, std::string("se\0cond", 7)), "");
    EXPECT_EQ(ReadText(file), std::string("se\0cond", 7));
    EXPECT_FALSE(fs::exists(dir / "levels.json.tmp"));
}

TEST(AtomicFileWriterTest, LeftoverTempFileIsReplaced) {
    testing_support::TempDir dir;
    // The temporary stream closes at the end of the statement, so the leftover is on disk before
    // the writer runs.
    std::ofstream(dir / "a.json.tmp") << "half a file from a killed run";
    ASSERT_EQ(WriteFileAtomically(dir / "a.json", "whole"), "");
    EXPECT_EQ(ReadText(dir / "a.json"), "whole");
    EXPECT_FALSE(fs::exists(dir / "a.json.tmp"));
}

TEST(AtomicFileWriterTest, PlantedTempLinkIsNotFollowed) {
    testing_support::TempDir dir;
    std::ofstream(dir / "victim") << "keep me";
    // Opening the temp name through this link would write into victim. Renaming the link itself
    // into place would turn a.json into a link, which the last check rules out.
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
    // A relative link counts from the folder it lies in, not from the working directory, so the
    // writer must resolve it that way to find the real file.
    fs::create_symlink(fs::path("real") / "prefs.json", dir / "prefs.json");  // relative link
    ASSERT_EQ(WriteFileAtomically(dir / "prefs.json", "new"), "");
    // A rename onto the link's own path would replace the link with a plain file and leave
    // real/prefs.json old.
    EXPECT_TRUE(fs::is_symlink(dir / "prefs.json"));
    EXPECT_EQ(ReadText(dir / "real" / "prefs.json"), "new");
    EXPECT_EQ(ReadText(dir / "prefs.json"), "new");
}

TEST(AtomicFileWriterTest, AFailureNamesTheFileItConcerns) {
    testing_support::TempDir dir;
    const std::string missingFolder = WriteFileAtomically(dir / "no" / "such" / "a.json", "x");
    // The temp file stands beside the target and is the first thing created, so it is the path the
    // error names. Missing folders are not made.
    EXPECT_NE(missingFolder.find((dir / "no" / "such" / "a.json.tmp").string()), std::string::npos)
        << missingFolder;
    EXPECT_NE(missingFolder.find("cannot be created"), std::string::npos) << missingFolder;
}

TEST(AtomicFileWriterTest, OnlyARegularFileOrNothingIsReplaced) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& dir)> plant;  // makes what stands at dir/out
        const char* refusal;                             // a part of the error; empty: written
    };
    const Case cases[] = {
        {"fifo", [](const fs::path& d) { ASSERT_EQ(::mkfifo((d / "out").c_str(), 0600), 0); }, "is a FIFO"},
        {"link to a fifo",
         [](const fs::path& d) {
             // A failed ASSERT returns only from this lambda; the loop below would still go on
             // with the case.
             ASSERT_EQ(::mkfifo((d / "fifo").c_str(), 0600), 0);
             fs::create_symlink("fifo", d / "out");
         },
         "fifo: is a FIFO, not a regular file; not replaced"},
        {"folder",
         [](const fs::path& d) {
             // A file inside lets the test see that the folder kept its contents, not just that a
             // folder is still there.
             fs::create_directory(d / "out");
             std::ofstream(d / "out" / "inside") << "x";
         },
         "is a folder, not a regular file; not replaced"},
        {"regular file", [](const fs::path& d) { std::ofstream(d / "out") << "old"; }, ""},
        {"nothing", [](const fs::path&) {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir dir;
        c.plant(dir.path());
        // symlink_status does not follow links, so a link is compared as a link, and a missing
        // file gives a type of its own instead of an error.
        const auto before = fs::symlink_status(dir / "out").type();
        const std::string error = WriteFileAtomically(dir / "out", "new");
        if (*c.refusal == '\0') {
            EXPECT_EQ(error, "");
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / "out")));
            EXPECT_EQ(ReadText(dir / "out"), "new");
        } else {
            EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
            EXPECT_EQ(fs::symlink_status(dir / "out").type(), before) << "left as it was";
            // Only the linked case has a separate FIFO. It is checked by type and never read,
            // since opening a FIFO without a writer blocks.
            if (fs::exists(dir / "fifo")) {
                EXPECT_TRUE(fs::is_fifo(fs::symlink_status(dir / "fifo")));
            }
            if (fs::is_directory(dir / "out")) {
                EXPECT_EQ(ReadText(dir / "out" / "inside"), "x");
            }
        }
        // Asking for the link's own status also finds a dangling link, which a plain exists on the
        // path would miss.
        EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "out.tmp")));
        // For a linked target the temp file would belong beside the real file, so that name is
        // checked too.
        EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "fifo.tmp")));
    }
}

}  // namespace
