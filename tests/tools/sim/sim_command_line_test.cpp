// catnap-sim's command line: what each option sets, and that every wrong use stops with status 2 and a
// message naming the option, an empty path above all (it would otherwise mean "not given").
#include "sim/sim_command_line.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/temp_dir.hpp"

namespace {

using sim::CommandLine;
using sim::CommandLineOutcome;

// Passes argument lists to sim::ParseCommandLine and examines the two things it gives back: an
// outcome with a kind, an exit code and a message, and the CommandLine that an accepted list
// fills. One test covers accepted options and the defaults of those left out, one runs a table of
// refused lists, and one asks for help, which ends with success instead of a run.
TEST(SimCommandLineTest, OptionsFillTheRun) {
    testing_support::TempDir dir;
    CommandLine line;
    const auto out = sim::ParseCommandLine(
        {"--data-dir", (dir / "data").string(), "--assets", dir.path().string(), "--level", "x.txt", "--seed",
         "010", "--script", "-", "--max-seconds", "2.5", "--autoplay", "--levels", "012"},
        line);
    ASSERT_EQ(out.kind, CommandLineOutcome::Run) << out.message;
    EXPECT_EQ(line.options.dataDir, dir / "data");
    EXPECT_EQ(line.options.assetsDir, dir.path());
    EXPECT_EQ(line.options.levelFile, "x.txt");
    EXPECT_EQ(line.options.seed, 10u) << "decimal, not the octal 8";
    EXPECT_EQ(line.script, "-");
    EXPECT_DOUBLE_EQ(line.options.maxSeconds, 2.5);
    EXPECT_TRUE(line.autoplay);
    EXPECT_EQ(line.levels, 12);

    // Parsed apart from the list above because --level and --level-number exclude each other.
    CommandLine plain;
    ASSERT_EQ(sim::ParseCommandLine({"--level-number", "07"}, plain).kind, CommandLineOutcome::Run);
    EXPECT_EQ(plain.options.levelNumber, 7);
    EXPECT_TRUE(plain.options.dataDir.empty()) << "not given: a temporary folder";
    EXPECT_TRUE(plain.script.empty());
    EXPECT_FALSE(plain.autoplay);
}

TEST(SimCommandLineTest, WrongUsesAreRefusedNamingTheOption) {
    testing_support::TempDir dir;
    // A regular file where a folder is expected: --data-dir and --assets must both refuse it,
    // though the test above passes a data folder that it never created.
    std::ofstream(dir / "file") << "x";
    const std::string aFile = (dir / "file").string();
    const struct {
        std::vector<std::string> args;
        // Looked up as a fragment of the real message. The "nan" row matters because ordered
        // comparisons with it are false, so a plain test for "0 or less" would let it through.
        const char* message;
    } cases[] = {
        {{"--data-dir", ""}, "catnap-sim: --data-dir: needs the name of a folder, not \"\""},
        {{"--assets", ""}, "catnap-sim: --assets: needs the name of a folder, not \"\""},
        {{"--level", ""}, "catnap-sim: --level: needs the name of a level file, not \"\""},
        {{"--script", ""}, "catnap-sim: --script: needs the name of a script file"},
        {{"--levels", "3"}, "catnap-sim: --levels needs --autoplay"},
        {{"--levels", "3", "--script", "-"}, "catnap-sim: --levels needs --autoplay"},
        {{"--autoplay", "--levels", "0"}, "--levels: must be a whole number from 1 to 1000000, not \"0\""},
        {{"--autoplay", "--levels", "0x3"},
         "--levels: must be a whole number from 1 to 1000000, not \"0x3\""},
        {{"--level-number", "1e1"}, "--level-number: must be a whole number from 1 to 1000000, not \"1e1\""},
        {{"--data-dir", aFile}, "--data-dir"},
        {{"--assets", aFile}, "--assets"},
        {{"--level", "a.json", "--level-number", "2"}, "excludes"},
        {{"--max-seconds", "nan"}, "--max-seconds: must be a number of seconds above 0"},
    };
    for (const auto& c : cases) {
        CommandLine line;
        // A marker that must survive. In the row with --levels 3 and --script - the script is
        // valid by itself, so storing options as they are read would leave "-" here.
        line.script = "untouched";
        const auto out = sim::ParseCommandLine(c.args, line);
        // The failure text reads args[1], so a row needs at least two arguments.
        EXPECT_EQ(out.kind, CommandLineOutcome::UsageError) << c.args[0] << " " << c.args[1];
        EXPECT_EQ(out.exitCode(), 2);
        EXPECT_NE(out.message.find(c.message), std::string::npos) << out.message;
        EXPECT_EQ(line.script, "untouched") << "a refused command line fills nothing";
    }
}

TEST(SimCommandLineTest, HelpExitsWithSuccess) {
    CommandLine line;
    const auto out = sim::ParseCommandLine({"--help"}, line);
    EXPECT_EQ(out.kind, CommandLineOutcome::ExitSuccess);
    EXPECT_EQ(out.exitCode(), 0);
    EXPECT_NE(out.message.find("--autoplay"), std::string::npos) << out.message;
}

}  // namespace
