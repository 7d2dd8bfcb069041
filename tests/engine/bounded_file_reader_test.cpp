// The bounded file reader: whole regular files are read, everything else is refused with a reason and
// without blocking (a FIFO with no writer, /dev/zero) or reading past the limit, and a file that cannot
// be opened or read is told apart from one that is wrong.
#include "engine/bounded_file_reader.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <fstream>
#include <functional>

#include "support/temp_dir.hpp"

namespace {

using engine::BoundedFileRead;
using engine::ReadBoundedFile;
namespace fs = std::filesystem;

void WriteText(const fs::path& file, const std::string& text) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // test can read the file at once. Binary mode keeps the bytes and the size as given.
    std::ofstream(file, std::ios::binary) << text;
}

TEST(BoundedFileReaderTest, ReadsARegularFileWholeUpToTheLimit) {
    testing_support::TempDir dir;
    // The zero byte is added as its own string because a plain literal would be cut off there. The
    // text is 9 + 1 + 4 = 14 bytes, and passing exactly 14 as the limit shows that the limit
    // itself is still allowed.
    const std::string text = std::string("{\"a\": 1}\n") + std::string(1, '\0') + "tail";
    WriteText(dir / "f.json", text);
    const auto exact = ReadBoundedFile(dir / "f.json", text.size());
    ASSERT_TRUE(exact.ok()) << exact.error;
    EXPECT_EQ(exact.text, text);

    // An empty file is a success with empty text, so callers have to look at ok() and not at
    // whether text is empty.
    WriteText(dir / "empty.json", "");
    const auto empty = ReadBoundedFile(dir / "empty.json", 10);
    ASSERT_TRUE(empty.ok()) << empty.error;
    EXPECT_EQ(empty.text, "");
}

TEST(BoundedFileReaderTest, FollowsSymbolicLinksToRegularFiles) {
    testing_support::TempDir dir;
    WriteText(dir / "real.json", "[1]");
    fs::create_symlink(dir / "real.json", dir / "link.json");
    const auto r = ReadBoundedFile(dir / "link.json", 100);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.text, "[1]");
}

TEST(BoundedFileReaderTest, MissingIsToldApartFromRefused) {
    testing_support::TempDir dir;
    EXPECT_EQ(ReadBoundedFile(dir / "none.json", 100).status, BoundedFileRead::Status::Missing);
    // The link exists but its target was never created. Since links are followed, this counts as
    // Missing, just like a path with nothing at it.
    fs::create_symlink(dir / "gone.json", dir / "dangling.json");
    EXPECT_EQ(ReadBoundedFile(dir / "dangling.json", 100).status, BoundedFileRead::Status::Missing);
}

// One row of the table: make builds the file inside the test's own temporary folder when the test
// runs, so the table itself touches no files.
struct RefusedCase {
    const char* name;
    std::function<fs::path(const fs::path& dir)> make;  // returns the path to read
    const char* reason;                                 // a part of the error
    // GoogleTest finds this by argument-dependent lookup and prints the name; without it a failing
    // case would be shown as raw bytes.
    friend void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }
};

class BoundedFileRefusedTest : public testing::TestWithParam<RefusedCase> {};

TEST_P(BoundedFileRefusedTest, RefusesWithAReason) {
    testing_support::TempDir dir;
    const fs::path file = GetParam().make(dir.path());
    // The limit of 64 is tied to the OverTheLimit row, which writes 65 bytes and expects both
    // numbers in its message.
    const auto r = ReadBoundedFile(file, 64);
    EXPECT_EQ(r.status, BoundedFileRead::Status::Refused);
    EXPECT_TRUE(r.text.empty());
    EXPECT_NE(r.error.find(GetParam().reason), std::string::npos) << r.error;
}

const RefusedCase kRefusedCases[] = {
    {"OverTheLimit",
     [](const fs::path& d) {
         // One byte over the limit, the smallest size that must be refused.
         WriteText(d / "big.json", std::string(65, ' '));
         return d / "big.json";
     },
     "65 bytes, more than the 64 bytes allowed"},
    {"Folder", [](const fs::path& d) { return d; }, "is a folder, not a regular file"},
    // open() of a FIFO without a writer would block; the reader must not.
    {"FifoWithoutWriter",
     [](const fs::path& d) {
         ::mkfifo((d / "fifo.json").c_str(), 0600);
         return d / "fifo.json";
     },
     "is a FIFO, not a regular file"},
    {"EndlessDevice", [](const fs::path&) { return fs::path("/dev/zero"); },
     "is a character device, not a regular file"},
    {"LinkToDevice",
     [](const fs::path& d) {
         // The link is followed before the kind is judged, so the reason names the device and not
         // the link.
         fs::create_symlink("/dev/zero", d / "zero.json");
         return d / "zero.json";
     },
     "is a character device"},
    {"LinkLoop",
     [](const fs::path& d) {
         // A relative target is resolved from the link's own folder, so this link points at itself
         // and opening it fails with a system error. That is Refused, unlike the injected open
         // errors further down, which are Unreadable.
         fs::create_symlink("loop.json", d / "loop.json");
         return d / "loop.json";
     },
     "cannot be opened"},
};

// The row names become part of the test names, so they must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Table, BoundedFileRefusedTest, testing::ValuesIn(kRefusedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A file that is there but cannot be opened or read is no fault of the file: the caller may keep it.
TEST(BoundedFileReaderTest, AnOpenOrReadErrorIsUnreadableNotRefused) {
    // Stands in for the system calls: a non-zero error makes that call fail, and zero passes it on
    // to the real one. It lets the test produce errors that are hard to cause with real files.
    class Failing : public engine::FileSystemCalls {
    public:
        Failing(int openError, int readError) : openError_(openError), readError_(readError) {}
        int Open(const char* path, int flags, mode_t mode) override {
            // A failing call reports -1 and leaves its cause in errno, as POSIX calls do, and the
            // reader builds its reason from that.
            errno = openError_;
            return openError_ != 0 ? -1 : FileSystemCalls::Open(path, flags, mode);
        }
        ssize_t Read(int fd, void* data, std::size_t size) override {
            errno = readError_;
            return readError_ != 0 ? -1 : FileSystemCalls::Read(fd, data, size);
        }

    private:
        int openError_, readError_;
    };
    struct Case {
        int openError, readError;
        const char* reason;
    };
    // Each row fails exactly one step. In the last one the open succeeds for real, so the error
    // can only come from the read.
    const Case cases[] = {
        {EACCES, 0, "cannot be opened: Permission denied"},
        {EIO, 0, "cannot be opened: Input/output error"},
        {0, EIO, "cannot be read: Input/output error"},
    };
    testing_support::TempDir dir;
    // A regular file of 2 bytes, well under the limit, so nothing but the injected error can make
    // the read fail.
    WriteText(dir / "f.json", "{}");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        Failing calls(c.openError, c.readError);
        const auto r = ReadBoundedFile(dir / "f.json", 64, calls);
        EXPECT_EQ(r.status, BoundedFileRead::Status::Unreadable);
        // The whole text is compared here, unlike in the refused cases, so the wording after the
        // colon has to match the system's error text.
        EXPECT_EQ(r.error, c.reason);
        EXPECT_TRUE(r.text.empty());
    }
}

}  // namespace

namespace {

// The check for readers that open files themselves gives the same reasons, without opening anything.
TEST(BoundedFileReaderTest, CheckDataFileGivesTheSameReasonsWithoutOpening) {
    testing_support::TempDir dir;
    WriteText(dir / "ok.wav", "RIFF");
    WriteText(dir / "big.wav", std::string(65, ' '));
    ::mkfifo((dir / "fifo.wav").c_str(), 0600);
    // An empty string means the file is acceptable; anything else is the reason.
    EXPECT_EQ(engine::CheckDataFile(dir / "ok.wav", 64), "");
    EXPECT_EQ(engine::CheckDataFile(dir / "big.wav", 64), "is 65 bytes, more than the 64 bytes allowed");
    EXPECT_EQ(engine::CheckDataFile(dir / "fifo.wav", 64), "is a FIFO, not a regular file");
    EXPECT_EQ(engine::CheckDataFile("/dev/zero", 64), "is a character device, not a regular file");
    // rfind with position 0 can match only at the start, so this checks the prefix and leaves the
    // system's own text open. There is no separate Missing status here: an absent file is reported
    // as one that cannot be opened.
    EXPECT_EQ(engine::CheckDataFile(dir / "none.wav", 64).rfind("cannot be opened: ", 0), 0u);
}

}  // namespace
