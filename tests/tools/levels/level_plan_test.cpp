// The level plan behind scripts/make-levels: every fault in a plan names the item it is in.
#include "levels/level_plan.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "support/temp_dir.hpp"

namespace {

TEST(LevelPlanTest, FaultsNameTheItem) {
    struct Case {
        const char* text;
        const char* fault;
    };
    const Case cases[] = {
        {R"({ "version": 1, "levels": [ { "columns": 4 } ] })", "p: levels[0]: missing field \"seed\""},
        {R"({ "version": 1, "levels": [ { "seed": 1, "colums": 4 } ] })",
         "p: levels[0].colums: unknown field"},
        {R"({ "version": 1, "levels": [ { "seed": 1 }, { "seed": 2, "rocks": "many" } ] })",
         "p: levels[1].rocks: must be a number, found the text \"many\""},
        {R"({ "version": 1, "levels": [ { "seed": 1, "difficulty": "brutal" } ] })",
         "p: levels[0].difficulty: must be easy, medium or hard"},
        {R"({ "version": 1, "levels": [ { "seed": 1, "target": { "minDead": 1 } } ] })",
         "p: levels[0].target.minDead: unknown field"},
        {R"({ "version": 1, "levels": [ { "seed": -3 } ] })",
         "p: levels[0].seed: must be a whole number, 0 or more, found -3"},
        {R"({ "version": 1, "levels": [] })", "p: levels: must list at least one level"},
        {R"({ "levels": [ { "seed": 1 } ] })", "p: missing field \"version\""},
        {R"({ "version": 1, "levels": [ { "seed": 1 } )", "p: line 1, column 42: not valid JSON"},
    };
    for (const Case& c : cases) {
        levels::LevelPlan plan;
        std::string error;
        EXPECT_FALSE(levels::ParseLevelPlan(c.text, "p", plan, error)) << c.text;
        EXPECT_EQ(error.rfind(c.fault, 0), 0u) << c.text << "\n" << error;
    }
}

// A plan level keeps what the shipped levels were made with: 60 attempts unless it names a count, and
// no budget of states over them unless it sets one, and none per attempt.
TEST(LevelPlanTest, LevelsKeepTheirAttemptsWhateverTheGeneratorDefaults) {
    const std::string text = R"({"version": 1, "loopedLevelStartIndex": 0, "levels": [
        {"seed": 1}, {"seed": 2, "attempts": 300}, {"seed": 3, "stateBudget": 5000}]})";
    levels::LevelPlan plan;
    std::string error;
    ASSERT_TRUE(levels::ParseLevelPlan(text, "p", plan, error)) << error;
    ASSERT_EQ(plan.levels.size(), 3u);
    const auto& a = plan.levels[0].request;
    EXPECT_EQ(a.attempts, 60);
    EXPECT_EQ(a.stateBudget, std::size_t{0});
    EXPECT_EQ(plan.levels[1].request.attempts, 300);
    EXPECT_EQ(plan.levels[2].request.stateBudget, std::size_t{5000});
    const auto settings = levels::SettingsFor(a, error);
    ASSERT_TRUE(settings) << error;
    EXPECT_EQ(settings->attempts, 60);
    EXPECT_EQ(settings->stateBudget, std::size_t{0});
    EXPECT_EQ(settings->attemptBudget, std::size_t{0});
}

// The loop start names one of the plan's own levels; found only when the list is written, it came after
// every level file had been made again over the old ones.
TEST(LevelPlanTest, TheLoopStartLiesAmongThePlansLevels) {
    const std::string levels = R"("levels": [{"seed": 1}, {"seed": 2}, {"seed": 3}])";
    const struct {
        const char* loopStart;  // the field as written; empty: left out
        const char* fault;      // empty: accepted
    } cases[] = {
        {"0", ""},
        {"2", ""},
        {"-1", "p: loopedLevelStartIndex: must lie in 0 to 2 for 3 levels, not -1"},
        {"3", "p: loopedLevelStartIndex: must lie in 0 to 2 for 3 levels, not 3"},
        {"", "p: loopedLevelStartIndex: is 8 when left out, which does not lie in 0 to 2 for 3 levels"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.loopStart);
        const std::string field =
            *c.loopStart ? std::string(R"("loopedLevelStartIndex": )") + c.loopStart + ", " : "";
        levels::LevelPlan plan;
        std::string error;
        const bool read =
            levels::ParseLevelPlan(R"({"version": 1, )" + field + levels + "}", "p", plan, error);
        EXPECT_EQ(read, !*c.fault) << error;
        if (*c.fault)
            EXPECT_EQ(error.rfind(c.fault, 0), 0u) << error;
        else
            EXPECT_EQ(plan.loopedLevelStartIndex, std::stoi(c.loopStart));
    }
}

}  // namespace

namespace {

// Hostile plans: every fault of the plan at once, each with its place; huge numbers are refused,
// never wrapped, and a file that is not a file is refused without a hang.
TEST(LevelPlanTest, EveryFaultOfAHostilePlanIsTold) {
    const std::string text = R"({"version": 1, "loopedLevelStartIndex": 4294967304, "levels": [
        {"seed": 18446744073709551616, "columns": "6", "kinds": 2147483648},
        {"seed": 7, "rocks": 1.5, "target": {"minMeanClasses": "many", "maxForcedSteps": -18446744073709551615}},
        {"seed": 8, "difficulty": 3, "seed": 9}]})";
    levels::LevelPlan plan;
    std::string error;
    ASSERT_FALSE(levels::ParseLevelPlan(text, "plan.json", plan, error));
    for (const char* fault : {
             "plan.json: loopedLevelStartIndex: must be a whole number from -2147483648 to 2147483647, found "
             "4294967304",
             "plan.json: levels[0].seed: must be a whole number, 0 or more, found 1.8446744073709552e+19",
             "plan.json: levels[0].columns: must be a whole number, found the text \"6\"",
             "plan.json: levels[0].kinds: must be a whole number from -2147483648 to 2147483647, found "
             "2147483648",
             "plan.json: levels[1].target.minMeanClasses: must be a number, found the text \"many\"",
             "plan.json: levels[1].target.maxForcedSteps: must be a whole number, found "
             "-1.8446744073709552e+19",
             "plan.json: levels[2]: field \"seed\" appears twice",
             "plan.json: levels[2].difficulty: must be a string, found 3",
         }) {
        EXPECT_NE(error.find(fault), std::string::npos) << "wanted " << fault << "\ngot:\n" << error;
    }

    testing_support::TempDir dir;
    ::mkfifo((dir / "plan.json").c_str(), 0600);
    EXPECT_FALSE(levels::LoadLevelPlan((dir / "plan.json").string(), plan, error));
    EXPECT_EQ(error, (dir / "plan.json").string() + ": is a FIFO, not a regular file");
}

}  // namespace
