// catnap-levels' command line: what each option sets, whole numbers read as decimal, and an empty path
// refused by the option's name rather than taken for "not given".
#include "levels/levels_command_line.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using levels::CommandLine;
using levels::CommandLineOutcome;

/// The command line of one command with `flag TEXT` added to `base`.
std::vector<std::string> With(std::vector<std::string> base, const std::string& flag,
                              const std::string& text) {
    // base is a copy, so the shared argument lists below stay as they are from one case to the
    // next.
    base.push_back(flag);
    base.push_back(text);
    return base;
}

// The two base commands already carry the settings they need to run, so the option added by With
// decides whether parsing succeeds.
const std::vector<std::string> kGenerate = {"generate", "--seed", "1", "--out", "g.json"};
const std::vector<std::string> kList = {"list", "--dir", "d"};

// Ties an option to the setting it fills. The reader is a plain function pointer, so the lambdas
// in the table must not capture anything.
struct WholeFlag {
    std::vector<std::string> base;
    const char* flag;
    /// The value the command line gave it.
    int (*read)(const CommandLine&);
};

// Optional settings read as -1 when they hold nothing, so an option that is accepted but never
// stored fails the comparison with 10. The table copies kGenerate and kList, which must stay above
// it: objects in one file are initialized in the order they are written.
const WholeFlag kWholeFlags[] = {
    {kGenerate, "--columns", [](const CommandLine& l) { return l.generate.columns; }},
    {kGenerate, "--rows", [](const CommandLine& l) { return l.generate.rows; }},
    {kGenerate, "--kinds", [](const CommandLine& l) { return l.generate.kinds.value_or(-1); }},
    {kGenerate, "--boxes", [](const CommandLine& l) { return l.generate.boxes.value_or(-1); }},
    {kGenerate, "--min-cats", [](const CommandLine& l) { return l.generate.minCatsPerBox.value_or(-1); }},
    {kGenerate, "--max-cats", [](const CommandLine& l) { return l.generate.maxCatsPerBox.value_or(-1); }},
    {kGenerate, "--attempts", [](const CommandLine& l) { return l.generate.attempts.value_or(-1); }},
    {kGenerate, "--min-boxed-in", [](const CommandLine& l) { return l.bounds.minBoxedInCats.value_or(-1); }},
    {kGenerate, "--max-forced-steps",
     [](const CommandLine& l) { return l.bounds.maxForcedSteps.value_or(-1); }},
    {kList, "--loop-start", [](const CommandLine& l) { return l.list.loopStart; }},
    {{"plan", "p.json"}, "--jobs", [](const CommandLine& l) { return l.jobs; }},
};

TEST(LevelsCommandLineTest, WholeNumbersAreDecimalAndNothingElse) {
    for (const WholeFlag& f : kWholeFlags) {
        SCOPED_TRACE(f.flag);
        CommandLine line;
        // The leading zero tells the bases apart: 010 is 10 in decimal but 8 to a parser that
        // picks the base from the prefix.
        const auto taken = levels::ParseCommandLine(With(f.base, f.flag, "010"), line);
        ASSERT_EQ(taken.kind, CommandLineOutcome::Run) << taken.message;
        EXPECT_EQ(f.read(line), 10) << "decimal, not the octal 8";
        // Hexadecimal, an exponent, a minus sign and a leading blank are each refused, although a
        // lenient number parser would take some of them in whole or in part.
        for (const char* text : {"0x3", "1e1", "-1", " 5"}) {
            const auto refused = levels::ParseCommandLine(With(f.base, f.flag, text), line);
            EXPECT_EQ(refused.kind, CommandLineOutcome::Exit) << text;
            EXPECT_EQ(refused.status, 105) << text << ": the library's status for a refused value";
            EXPECT_NE(refused.message.find(std::string(f.flag) + ": must be a whole number from"),
                      std::string::npos)
                << refused.message;
            EXPECT_NE(refused.message.find("not \"" + std::string(text) + "\""), std::string::npos)
                << refused.message;
        }
    }
}

TEST(LevelsCommandLineTest, AnEmptyPathIsRefusedByItsName) {
    // Both options and positional arguments appear here; the latter are refused under their own
    // names, such as "files" or "list". In the check case a good name comes first, so the empty
    // one after it must be noticed too.
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"generate", "--seed", "1", "--out", ""},
         "--out: needs the name of the level file to write, not \"\""},
        {{"check", "a.json", ""}, "files: needs the name of a level file, not \"\""},
        {{"list", "--dir", ""}, "--dir: needs the name of a folder, not \"\""},
        {{"list", "--out", ""}, "--out: needs the name of the list file to write, not \"\""},
        {{"plan", ""}, "plan: needs the name of a plan file, not \"\""},
        {{"plan", "p.json", "--dir", ""}, "--dir: needs the name of a folder, not \"\""},
        {{"curve", ""}, "list: needs the name of a level list file, not \"\""},
    };
    for (const auto& c : cases) {
        CommandLine line;
        const auto out = levels::ParseCommandLine(c.args, line);
        EXPECT_EQ(out.kind, CommandLineOutcome::Exit) << c.args[0];
        EXPECT_EQ(out.status, 105) << c.args[0];
        EXPECT_NE(out.message.find(c.message), std::string::npos) << out.message;
    }
}

TEST(LevelsCommandLineTest, EachCommandGetsItsSettings) {
    // One object is parsed into four times on purpose, so settings left over from an earlier
    // command would show in a later one.
    CommandLine line;
    ASSERT_EQ(levels::ParseCommandLine({"generate", "--seed", "7", "--difficulty", "hard", "--out", "g.json",
                                        "--min-dead-first-moves", "3", "--max-mean-classes", "4.5"},
                                       line)
                  .kind,
              CommandLineOutcome::Run);
    EXPECT_EQ(line.command, CommandLine::Command::Generate);
    EXPECT_EQ(line.generate.seed, 7u);
    EXPECT_EQ(line.generate.difficulty, "hard");
    EXPECT_EQ(line.generate.out, "g.json");
    ASSERT_TRUE(line.bounds.any());
    // Stands for a preset: ApplyTo overwrites only the bounds given on the command line. The
    // minimum becomes 3 and the mean 4.5, while the 9 set here stays.
    solver::DifficultyRange target;
    target.maxDeadFirstMoves = 9;
    line.bounds.ApplyTo(target);
    EXPECT_EQ(target.minDeadFirstMoves, 3);
    EXPECT_EQ(target.maxDeadFirstMoves, 9) << "a bound not given keeps the preset's";
    EXPECT_DOUBLE_EQ(target.maxMeanClasses, 4.5);

    ASSERT_EQ(levels::ParseCommandLine({"list", "--dir", "d", "--out", "l.json"}, line).kind,
              CommandLineOutcome::Run);
    EXPECT_EQ(line.command, CommandLine::Command::List);
    EXPECT_EQ(line.list.dir, "d");
    EXPECT_EQ(line.list.out, "l.json");
    // No --loop-start was given, so this is the default.
    EXPECT_EQ(line.list.loopStart, 8);
    // The generate command above had set bounds in this same object, so parsing must start from
    // fresh settings.
    EXPECT_FALSE(line.bounds.any());

    ASSERT_EQ(levels::ParseCommandLine({"curve"}, line).kind, CommandLineOutcome::Run);
    EXPECT_EQ(line.command, CommandLine::Command::Curve);
    // Without an argument, curve falls back to this path.
    EXPECT_EQ(line.curveList, "assets/levels/levels.json");

    // Asking for help ends the run with status 0, even though no seed or output file is given; the
    // message carries the help text.
    const auto help = levels::ParseCommandLine({"generate", "--help"}, line);
    EXPECT_EQ(help.kind, CommandLineOutcome::Exit);
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.message.find("--write-closest"), std::string::npos) << help.message;
}

}  // namespace
