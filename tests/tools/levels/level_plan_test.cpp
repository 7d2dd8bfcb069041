// The level plan behind scripts/make-levels: every fault in a plan names the item it is in.
#include "levels/level_plan.hpp"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
