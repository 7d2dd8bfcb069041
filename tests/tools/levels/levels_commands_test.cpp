// catnap-levels commands run as the program runs them: exit status and what they print.
#include "levels/levels_commands.hpp"

#include "content/level_file.hpp"
#include "content/level_list.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;

// Each test gets its own fixture object, and with it a new folder and empty streams. Within one
// test, out_ and err_ keep collecting over several calls, so a search may also match text from an
// earlier call unless the stream is cleared with str("") or local streams are used.
class LevelsCommandsTest : public testing::Test {
protected:
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    // A file that cannot be opened reads as an empty string rather than failing the test.
    static std::string Read(const std::string& path) {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Replaces what the file held. The temporary stream is closed when the statement ends, so a
    // command run next reads the complete text. The folder must already exist.
    void Write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

    testing_support::TempDir dir_;
    std::ostringstream out_, err_;
};

TEST_F(LevelsCommandsTest, GeneratedLevelPassesCheckAndSeedReproducesIt) {
    levels::GenerateRequest r;
    r.seed = 9;
    r.difficulty = "hard";
    r.out = Path("a.json");
    ASSERT_EQ(levels::RunGenerate(r, out_, err_), 0) << err_.str();
    // Only the output path changes between the two runs, so equal files mean that the seed and
    // settings alone decide the level and that the path does not get into it.
    r.out = Path("b.json");
    ASSERT_EQ(levels::RunGenerate(r, out_, err_), 0) << err_.str();
    EXPECT_EQ(Read(Path("a.json")), Read(Path("b.json")));
    EXPECT_NE(out_.str().find("solvable"), std::string::npos);

    // Fresh streams are needed because out_ already holds "solvable" from the generate runs.
    std::ostringstream out, err;
    EXPECT_EQ(levels::RunCheck({Path("a.json"), Path("b.json")}, out, err), 0) << err.str();
    EXPECT_NE(out.str().find(Path("a.json") + ": solvable; cats "), std::string::npos) << out.str();
}

TEST_F(LevelsCommandsTest, GenerateRefusesBadSettingsWithTheReason) {
    levels::GenerateRequest r;
    r.seed = 1;
    // One past the largest width allowed, 8.
    r.columns = 9;
    r.out = Path("x.json");
    EXPECT_EQ(levels::RunGenerate(r, out_, err_), 1);
    EXPECT_NE(err_.str().find("columns must be 4 to 8"), std::string::npos) << err_.str();
    // The refusal comes before the output file is created.
    EXPECT_FALSE(fs::exists(Path("x.json")));

    // The width is put right again so that the difficulty is the only bad setting left.
    r.columns = 6;
    r.difficulty = "fiendish";
    EXPECT_EQ(levels::RunGenerate(r, out_, err_), 1);
    EXPECT_NE(err_.str().find("easy, medium or hard"), std::string::npos);
}

TEST_F(LevelsCommandsTest, AnAttemptBudgetGivenReplacesThePresetsAndZeroLiftsIt) {
    // The third presets bound each layout of the larger medium boards; a request may change that.
    struct Case {
        std::optional<std::size_t> asked;
        std::size_t want;
    };
    // RunGenerate is not needed here: SettingsFor turns a request into the generator's settings,
    // which can be compared directly.
    levels::GenerateRequest r;
    r.columns = 8;
    r.rows = 11;
    r.difficulty = "medium";
    std::string error;
    const auto preset = levels::SettingsFor(r, error);
    ASSERT_TRUE(preset) << error;
    // Were the preset's own budget 0, the unset case and the zero case would expect the same value
    // and the test could not tell them apart.
    ASSERT_GT(preset->attemptBudget, 0u);
    // The optional keeps "not given" apart from 0: unset gives the preset's value, 1234 gives
    // 1234, and 0 stays 0 instead of falling back to the preset.
    for (const Case& c : {Case{std::nullopt, preset->attemptBudget}, Case{1234, 1234}, Case{0, 0}}) {
        r.attemptBudget = c.asked;
        const auto settings = levels::SettingsFor(r, error);
        ASSERT_TRUE(settings) << error;
        EXPECT_EQ(settings->attemptBudget, c.want) << (c.asked ? std::to_string(*c.asked) : "unset");
    }
}

TEST_F(LevelsCommandsTest, MissedTargetFailsAndWritesOnlyWhenAsked) {
    levels::GenerateRequest r;
    r.seed = 5;
    r.columns = 4;
    r.rows = 5;
    // Keeps the failing runs short; the count also appears in the message checked below.
    r.attempts = 3;
    solver::DifficultyRange impossible;
    impossible.minDeadFirstMoves = 50;  // more traps than a 4 x 5 board has first moves
    r.target = impossible;
    r.out = Path("missed.json");
    // Status 2 means that the settings were fine but no layout met the target; refused settings
    // give 1.
    EXPECT_EQ(levels::RunGenerate(r, out_, err_), 2);
    EXPECT_FALSE(fs::exists(Path("missed.json")));
    EXPECT_NE(err_.str().find("none of 3 layouts met"), std::string::npos) << err_.str();
    EXPECT_NE(err_.str().find("dead "), std::string::npos) << "the closest level's figures are printed";

    r.writeClosest = true;
    // Writing the closest level does not turn the miss into a success: the status stays 2, so a
    // script can still tell that the target was not met.
    EXPECT_EQ(levels::RunGenerate(r, out_, err_), 2);
    EXPECT_TRUE(content::LoadLevelFile(Path("missed.json")).ok());

    // The impossible target must go, or it would still be in force for this run; the difficulty
    // sets the goal instead. With writeClosest off again, the file can only come from a layout
    // that met it.
    r.target.reset();
    r.difficulty = "easy";
    r.writeClosest = false;
    r.lighting = "Sunset";
    r.intro = "rocks";
    r.out = Path("met.json");
    EXPECT_EQ(levels::RunGenerate(r, out_, err_), 0) << err_.str();
    // Reading the file back shows that lighting and intro are written to the level, not just
    // accepted in the request.
    const auto met = content::LoadLevelFile(Path("met.json"));
    ASSERT_TRUE(met.ok());
    EXPECT_EQ(met.level->lighting, "Sunset");
    EXPECT_EQ(met.level->intro, "rocks");
}

TEST_F(LevelsCommandsTest, CheckFailsOnBrokenAndUnsolvableFilesButReportsAll) {
    levels::GenerateRequest r;
    r.seed = 3;
    r.difficulty = "easy";
    r.out = Path("good.json");
    ASSERT_EQ(levels::RunGenerate(r, out_, err_), 0);
    Write(Path("broken.json"), "{ \"version\": 1, ");
    // The 1 is walled in by rocks: valid, but no order of moves finishes it.
    Write(Path("stuck.json"),
          R"({ "version": 1, "board": { "columns": 3, "rows": 2 }, "cells": ["...", ".#."],
      "cats": [{ "id": 1, "at": [0, 0] }, { "id": 2, "at": [2, 0] }],
      "boxes": [{ "cells": [[0, 1]], "accepts": [{ "id": 2, "count": 1 }] },
                { "cells": [[1, 1]], "accepts": [{ "id": 1, "count": 1 }] }] })");
    // The generate run above has already written to the shared streams.
    std::ostringstream out, err;
    // The broken file comes first and the unsolvable one last, so the check has to go on past a
    // failure to report the others. A single bad file is enough for status 1.
    EXPECT_EQ(levels::RunCheck({Path("broken.json"), Path("good.json"), Path("stuck.json")}, out, err), 1);
    // Faults go to the error stream, while the good file's line goes to standard output.
    EXPECT_NE(err.str().find(Path("broken.json") + ": line 1"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find(Path("stuck.json") + ": unsolvable"), std::string::npos) << err.str();
    EXPECT_NE(out.str().find(Path("good.json") + ": solvable"), std::string::npos) << out.str();
}

// A small valid level: one cat of ID 1 next to its box.
constexpr const char* kTinyLevel = R"({ "version": 1, "board": { "columns": 2, "rows": 1 }, "cells": [".."],
  "cats": [{ "id": 1, "at": [0, 0] }], "boxes": [{ "cells": [[1, 0]], "accepts": [{ "id": 1, "count": 1 }] }] })";

TEST_F(LevelsCommandsTest, ListOrdersByFileNameSkipsTheListAndLabelsEntries) {
    const fs::path levelsDir = dir_ / "levels";
    fs::create_directories(levelsDir);
    // Numbers past 999 count on: the text alone would put level_1000 before level_101.
    for (const char* name :
         {"level_1000.json", "level_010.json", "level_101.json", "level_002.json", "level_001.json"})
        Write((levelsDir / name).string(), kTinyLevel);
    // The list shares the folder and the extension with the levels. Its text is no valid level, so
    // RunList would fail if it read it as one; it has to skip the file and then overwrite it.
    Write((levelsDir / "levels.json").string(), "stale");
    Write((levelsDir / "notes.txt").string(), "not a level");

    levels::ListRequest r;
    r.dir = levelsDir.string() + "/";  // a trailing slash names the same folder
    r.loopStart = 1;
    ASSERT_EQ(levels::RunList(r, out_, err_), 0) << err_.str();

    content::LevelList list;
    std::string error;
    ASSERT_TRUE(content::LoadLevelList(levelsDir / "levels.json", list, error)) << error;
    EXPECT_EQ(list.loopedLevelStartIndex, 1);
    ASSERT_EQ(list.levels.size(), 5u);
    // The order goes by number, not by creation or plain text: 1, 2, 10, 101, 1000.
    const char* files[] = {"level_001", "level_002", "level_010", "level_101", "level_1000"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(list.levels[i].scene, std::string("levels/") + files[i] + ".json");
        // Labels and local indexes count from 1 while the array counts from 0: the last entry, i =
        // 4, is "N. 5 || level_1000". The label uses the number in the list, not the one in the
        // file name.
        EXPECT_EQ(list.levels[i].generatedName, "N. " + std::to_string(i + 1) + " || " + files[i]);
        EXPECT_EQ(list.levels[i].localLevelIndex, i + 1);
    }

    // Sending the list elsewhere must not change its text: the scene paths follow the levels
    // folder, not the place of the list.
    r.out = Path("elsewhere.json");
    ASSERT_EQ(levels::RunList(r, out_, err_), 0) << err_.str();
    EXPECT_EQ(Read(Path("elsewhere.json")), Read((levelsDir / "levels.json").string()));

    // Run inside the folder, "." names it as well.
    const fs::path before = fs::current_path();
    // The entries must still start with "levels/", so the command has to find the real name of the
    // folder behind the dot.
    fs::current_path(levelsDir);
    r.dir = ".";
    r.out = Path("here.json");
    const int status = levels::RunList(r, out_, err_);
    // The working folder belongs to the whole process. It is restored before the status is
    // checked, because a failed ASSERT leaves the test at once and later tests would then run
    // inside this folder.
    fs::current_path(before);
    ASSERT_EQ(status, 0) << err_.str();
    EXPECT_EQ(Read(Path("here.json")), Read((levelsDir / "levels.json").string()));
}

TEST_F(LevelsCommandsTest, ListRefusesWhatWouldBreakTheGame) {
    const fs::path levelsDir = dir_ / "levels";
    fs::create_directories(levelsDir);
    levels::ListRequest r;
    r.dir = levelsDir.string();
    r.loopStart = 0;
    // The folder exists but is empty, which is an error rather than an empty list.
    EXPECT_EQ(levels::RunList(r, out_, err_), 1);
    EXPECT_NE(err_.str().find("no level files"), std::string::npos) << err_.str();

    Write((levelsDir / "a.json").string(), kTinyLevel);
    Write((levelsDir / "b.json").string(), kTinyLevel);
    r.loopStart = 2;  // two levels: 0 or 1 only
    // Clears the message of the refusal before, so the search below sees only this call's output.
    err_.str("");
    EXPECT_EQ(levels::RunList(r, out_, err_), 1);
    EXPECT_NE(err_.str().find("loop start index 2 must lie in 0 to 1"), std::string::npos) << err_.str();

    // Valid JSON, but without a board, cells, cats or boxes. The loop start goes back to 0, so
    // this file is the only reason to refuse.
    Write((levelsDir / "c.json").string(), R"({ "version": 1 })");
    r.loopStart = 0;
    err_.str("");
    EXPECT_EQ(levels::RunList(r, out_, err_), 1);
    EXPECT_NE(err_.str().find("c.json"), std::string::npos) << err_.str();
    // Checked after three refusals, so none of them has left a list behind, not even the one with
    // two good levels beside the bad one.
    EXPECT_FALSE(fs::exists(levelsDir / "levels.json"));

    r.dir = Path("missing");
    EXPECT_EQ(levels::RunList(r, out_, err_), 1);
    EXPECT_NE(err_.str().find("no such folder"), std::string::npos);
}

// The list is JSON, whose text is UTF-8: a file name in another encoding cannot be named in it. It is
// refused by name, with its stray bytes shown, instead of the JSON library's own words.
TEST_F(LevelsCommandsTest, ListNamesFilesInUtf8AndRefusesOtherNamesByName) {
    // The two accepted names hold characters of two, three and four bytes. In the refused ones
    // each offending byte is shown as a backslash, x and two capital hex digits, while the
    // readable part of the name stays as it is.
    const struct {
        std::string name;
        const char* shown;  // empty: the name is listed
    } cases[] = {
        {"caf\xc3\xa9.json", ""},
        {"\xe7\x8c\xab_\xf0\x9f\x90\x88.json", ""},
        {"lev\xff.json", "lev\\xFF.json"},
        {"over\xc0\xaflong.json", "over\\xC0\\xAFlong.json"},   // "/" written long
        {"half\xed\xa0\x80.json", "half\\xED\\xA0\\x80.json"},  // a UTF-16 surrogate
        {"cut\xe2\x82.json", "cut\\xE2\\x82.json"},             // a character cut short
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        const fs::path levelsDir = dir_ / "levels";
        // All cases share one temporary folder, so it is emptied each time. Otherwise a bad name
        // from one case would fail the next, and a list written by an accepted case would break
        // the check that nothing was written.
        fs::remove_all(levelsDir);
        fs::create_directories(levelsDir);
        // A good level stands beside the odd one, so a single bad name has to refuse the whole
        // list rather than be left out of it.
        Write((levelsDir / "a.json").string(), kTinyLevel);
        Write((levelsDir / c.name).string(), kTinyLevel);
        levels::ListRequest r;
        r.dir = levelsDir.string();
        r.loopStart = 0;
        err_.str("");
        const int status = levels::RunList(r, out_, err_);
        if (*c.shown == 0) {
            ASSERT_EQ(status, 0) << err_.str();
            content::LevelList list;
            std::string error;
            ASSERT_TRUE(content::LoadLevelList(levelsDir / "levels.json", list, error)) << error;
            ASSERT_EQ(list.levels.size(), 2u);
            // Either place will do, since the sorting of these names against "a" is not under test
            // here.
            EXPECT_TRUE(list.levels[0].scene == "levels/" + c.name ||
                        list.levels[1].scene == "levels/" + c.name);
            // The checks below are for refused names only.
            continue;
        }
        EXPECT_EQ(status, 1);
        EXPECT_NE(err_.str().find(std::string("the name \"levels/") + c.shown + "\" is not valid UTF-8"),
                  std::string::npos)
            << err_.str();
        // The library's exception text must not reach the user.
        EXPECT_EQ(err_.str().find("json.exception"), std::string::npos) << err_.str();
        EXPECT_FALSE(fs::exists(levelsDir / "levels.json")) << "nothing written";
    }
}

TEST_F(LevelsCommandsTest, PlanBuildsNumberedLevelsWithTheirSettingsAndTheList) {
    // The first level leaves no freedom in its size: one box with a minimum and maximum of 3 cats
    // gives exactly 3 cats. The second sets a target of its own in place of a difficulty and has
    // neither note nor tutorial flag.
    Write(Path("plan.json"), R"({ "version": 1, "loopedLevelStartIndex": 1, "levels": [
        { "note": "first", "seed": 4, "columns": 4, "rows": 5, "difficulty": "easy", "kinds": 1, "boxes": 1,
          "minCats": 3, "maxCats": 3, "tutorial": true },
        { "seed": 5, "columns": 5, "rows": 6, "kinds": 2, "boxes": 3, "target": { "maxDeadFirstMoves": 0 } } ] })");
    // The folder is not created here, so RunPlan has to make it.
    const std::string levelsDir = (dir_ / "levels").string();
    ASSERT_EQ(levels::RunPlan(Path("plan.json"), levelsDir, out_, err_), 0) << err_.str();
    EXPECT_NE(out_.str().find("level 1: first"), std::string::npos) << out_.str();

    // Files are numbered from 1 in plan order, padded to three digits.
    const auto first = content::LoadLevelFile(levelsDir + "/level_001.json");
    ASSERT_TRUE(first.ok()) << first.DescribeErrors();
    EXPECT_TRUE(first.level->tutorial);
    EXPECT_EQ(first.level->boxes.size(), 1u);
    EXPECT_EQ(first.level->cats.size(), 3u);
    const auto second = content::LoadLevelFile(levelsDir + "/level_002.json");
    ASSERT_TRUE(second.ok()) << second.DescribeErrors();
    // The flag set for the first level must not carry over to the second.
    EXPECT_FALSE(second.level->tutorial);
    EXPECT_EQ(second.level->columns, 5);
    EXPECT_EQ(second.level->boxes.size(), 3u);

    // The same plan again gives the same files.
    const std::string before = Read(levelsDir + "/level_002.json");
    // This run goes over the files already there, so existing levels neither stop it nor change
    // its result.
    ASSERT_EQ(levels::RunPlan(Path("plan.json"), levelsDir, out_, err_), 0) << err_.str();
    EXPECT_EQ(Read(levelsDir + "/level_002.json"), before);

    content::LevelList list;
    std::string error;
    // The plan run writes the list as well, with the plan's loop start.
    ASSERT_TRUE(content::LoadLevelList(levelsDir + "/levels.json", list, error)) << error;
    EXPECT_EQ(list.loopedLevelStartIndex, 1);
    EXPECT_EQ(list.levels.size(), 2u);
}

TEST_F(LevelsCommandsTest, APlanWhoseLoopStartIsOutsideItsLevelsWritesNothing) {
    const fs::path levelsDir = dir_ / "levels";
    fs::create_directories(levelsDir);
    // Any text will do: the file is never read as a level, only compared afterwards to see whether
    // it was touched.
    Write((levelsDir / "level_001.json").string(), "the old level");
    // With one level the only valid loop start is 0, so 1 is just outside. The level itself can be
    // built, which leaves the loop start as the sole fault.
    Write(Path("plan.json"), R"({ "version": 1, "loopedLevelStartIndex": 1, "levels": [
        { "seed": 4, "columns": 4, "rows": 5, "difficulty": "easy", "kinds": 1, "boxes": 1 } ] })");
    EXPECT_EQ(levels::RunPlan(Path("plan.json"), levelsDir.string(), out_, err_), 1);
    EXPECT_NE(err_.str().find("plan.json: loopedLevelStartIndex: must lie in 0 to 0 for 1 level, not 1"),
              std::string::npos)
        << err_.str();
    // The loop start has to be checked before the first level is generated; checked only when the
    // list is written, it would be refused after this file had been replaced.
    EXPECT_EQ(Read((levelsDir / "level_001.json").string()), "the old level");
    EXPECT_FALSE(fs::exists(levelsDir / "levels.json"));
    // No progress line either: the refusal comes before work on any level is announced.
    EXPECT_EQ(out_.str(), "");
}

}  // namespace
