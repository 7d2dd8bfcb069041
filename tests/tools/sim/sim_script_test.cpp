// Headless runner scripts: every command read with its line, and a wrong line named with its fault.
#include "sim/sim_script.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <istream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "support/temp_dir.hpp"

namespace {

// Checks the way from script text to commands: ParseScript turns text into ScriptCommand values or
// an error that starts with the script's name and line, and ReadScriptStream and ReadScriptFile
// fetch such text up to a byte limit. An endless stream plays the part of standard input to show
// that reading stops by itself. This helper uses EXPECT because ASSERT cannot be used in a
// function that returns a value, so after a failure the caller still gets whatever was parsed.
std::vector<sim::ScriptCommand> Parse(const std::string& text) {
    std::vector<sim::ScriptCommand> commands;
    std::string error;
    EXPECT_TRUE(sim::ParseScript(text, "s", commands, error)) << error;
    return commands;
}

TEST(SimScriptTest, ReadsEveryCommandAndSkipsComments) {
    const auto c = Parse(
        "# a bug report\n"
        "tap cat 2 0\n\n"
        "  tap box 1 4   # the big one\n"
        "tap screen 540.5 900\n"
        "key Shift+R\n"
        "wait 1.5\nframes 3\nclick RestartButton\nad start\nad stop\nstate\n");
    // Twelve lines give ten commands, the comment and the blank line giving none. ASSERT stops the
    // test on a mismatch, since the indexes below reach c[9].
    ASSERT_EQ(c.size(), 10u);
    using Kind = sim::ScriptCommand::Kind;
    EXPECT_EQ(c[0].kind, Kind::TapCat);
    EXPECT_EQ(c[0].line, 2);
    EXPECT_EQ(c[1].kind, Kind::TapBox);
    EXPECT_EQ(c[1].column, 1);
    EXPECT_EQ(c[1].row, 4);
    EXPECT_EQ(c[1].line, 4);
    EXPECT_EQ(c[1].text, "tap box 1 4");
    EXPECT_FLOAT_EQ(c[2].x, 540.5f);
    EXPECT_EQ(c[3].key, engine::Key::R);
    ASSERT_EQ(c[3].held.size(), 1u);
    EXPECT_EQ(c[3].held[0], engine::Key::LeftShift);
    EXPECT_FLOAT_EQ(c[4].seconds, 1.5f);
    EXPECT_EQ(c[5].frames, 3);
    EXPECT_EQ(c[6].name, "RestartButton");
    EXPECT_EQ(c[7].kind, Kind::AdStart);
    EXPECT_EQ(c[8].kind, Kind::AdStop);
    EXPECT_EQ(c[9].kind, Kind::State);
}

TEST(SimScriptTest, AWrongLineIsNamedWithItsFault) {
    struct Case {
        const char* script;
        const char* error;
    };
    // Of the two huge waits, 1e30 fits a float and meets the upper limit, while 1e39 is beyond a
    // float's range of about 3.4e38 and gets the message for an invalid number.
    const Case cases[] = {
        {"wait 1\njump 3\n", "s: line 2: unknown command \"jump\""},
        {"tap cat 1\n", "s: line 1: expected \"tap cat COLUMN ROW\""},
        {"# c\ntap box -1 2\n", "s: line 2: column and row must be whole numbers from 0"},
        {"tap dog 1 2\n", "s: line 1: unknown tap target \"dog\""},
        {"tap screen 10 x\n", "s: line 1: X and Y must be pixel positions"},
        {"key Ctrl+R\n", "s: line 1: unknown modifier \"Ctrl\""},
        {"key Shift+Q9\n", "s: line 1: unknown key \"Q9\""},
        {"wait -1\n", "s: line 1: seconds must be a number from 0"},
        {"wait nan\n", "s: line 1: seconds must be a number from 0"},
        {"wait 1e30\n", "s: line 1: seconds must be at most 10000000"},
        {"wait 1e39\n", "s: line 1: seconds must be a number from 0"},
        {"frames 0\n", "s: line 1: the frame count must be a whole number from 1"},
        {"ad pause\n", "s: line 1: expected \"ad start\" or \"ad stop\""},
        {"state now\n", "s: line 1: expected \"state\""},
    };
    for (const Case& c : cases) {
        std::vector<sim::ScriptCommand> commands;
        std::string error;
        EXPECT_FALSE(sim::ParseScript(c.script, "s", commands, error)) << c.script;
        // Searching backwards from position 0 can match only at the start, so the message must
        // begin with the expected text but may go on after it.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.script << "\n" << error;
    }
}

// A stream that never ends, as standard input from /dev/zero; counts what was taken from it.
class EndlessZeros : public std::streambuf {
public:
    // Counts whole blocks as they are made available, so it can run ahead of what the reader has
    // taken.
    std::size_t handedOut = 0;

protected:
    int_type underflow() override {
        std::memset(buffer_, 0, sizeof buffer_);
        handedOut += sizeof buffer_;
        setg(buffer_, buffer_, buffer_ + sizeof buffer_);
        return traits_type::to_int_type(buffer_[0]);
    }

private:
    char buffer_[4096];
};

TEST(SimScriptTest, StandardInputIsReadUpToTheScriptLimit) {
    // Small limits keep the test quick; the program passes kMaxScriptBytes.
    for (const std::size_t limit : {std::size_t{10}, std::size_t{100000}}) {
        EndlessZeros zeros;
        std::istream endless(&zeros);
        std::string text = "untouched", error;
        EXPECT_FALSE(sim::ReadScriptStream(endless, "stdin", text, error, limit));
        EXPECT_EQ(error, "stdin: is larger than " + std::to_string(limit) + " bytes");
        EXPECT_EQ(text, "untouched");
        // Proving the excess takes limit + 1 bytes, and the last of them may bring up to 4095 more
        // with its block. For 100000 that is 25 blocks, or 102400 bytes; a 26th would exceed the
        // bound of 104097. The slack depends on the size of buffer_.
        EXPECT_LE(zeros.handedOut, limit + 4097) << "reading stops just past the limit";
    }
    for (const std::string& script : {std::string(), std::string("wait 1\n"), std::string(100, '#')}) {
        std::istringstream in(script);
        std::string text, error;
        EXPECT_TRUE(sim::ReadScriptStream(in, "stdin", text, error, 100)) << error;
        EXPECT_EQ(text, script) << "a script of the limit's size or less is read whole";
    }
    std::istringstream over(std::string(101, '#'));
    std::string text, error;
    EXPECT_FALSE(sim::ReadScriptStream(over, "stdin", text, error, 100));
    EXPECT_EQ(error, "stdin: is larger than 100 bytes");
}

TEST(SimScriptTest, AScriptFileIsReadWithTheSameLimit) {
    testing_support::TempDir dir;
    const std::string file = (dir / "s.txt").string();
    std::ofstream(file) << "wait 1\nstate\n";
    std::string text, error;
    ASSERT_TRUE(sim::ReadScriptFile(file, text, error, 100)) << error;
    EXPECT_EQ(text, "wait 1\nstate\n");
    // The file holds 13 bytes, under the limit of 100 above and over the 5 here.
    EXPECT_FALSE(sim::ReadScriptFile(file, text, error, 5));
    EXPECT_EQ(error, file + ": is larger than 5 bytes");
    EXPECT_FALSE(sim::ReadScriptFile(dir.path().string(), text, error));
    EXPECT_EQ(error, dir.path().string() + ": is a folder, not a script file");
}

}  // namespace
