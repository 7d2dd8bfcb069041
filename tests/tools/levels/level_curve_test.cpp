// The `curve` command as the program runs it: a list with levels gets its table and shape check, and a
// list without any is refused rather than passed as a curve that holds.
#include "levels/level_curve.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;

constexpr const char* kTinyLevel = R"({ "version": 1, "board": { "columns": 2, "rows": 1 }, "cells": [".."],
  "cats": [{ "id": 1, "at": [0, 0] }], "boxes": [{ "cells": [[1, 0]], "accepts": [{ "id": 1, "count": 1 }] }] })";

TEST(LevelCurveTest, AListWithoutLevelsIsRefusedAndOneWithLevelsIsMeasured) {
    const struct {
        const char* levels;  // the list's entries
        int status;
        const char* said;  // part of what the command prints (standard output, then errors)
        const char* notSaid;
    } cases[] = {
        {"", 1, "the list names no levels", "shape holds"},
        {R"({"scene": "levels/a.json"})", 0, "1 levels, 0 breathers; shape holds", "no levels"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.levels);
        testing_support::TempDir dir;
        fs::create_directories(dir / "levels");
        std::ofstream(dir / "levels" / "a.json") << kTinyLevel;
        const fs::path list = dir / "levels" / "levels.json";
        std::ofstream(list) << R"({"version": 1, "loopedLevelStartIndex": 0, "levels": [)" << c.levels
                            << "]}";
        std::ostringstream out, err;
        EXPECT_EQ(levels::RunCurve(list.string(), out, err), c.status) << out.str() << err.str();
        const std::string said = out.str() + err.str();
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        EXPECT_EQ(said.find(c.notSaid), std::string::npos) << said;
        if (c.status != 0) {
            EXPECT_NE(err.str().find("curve: " + list.string() + ": "), std::string::npos)
                << "names the list";
            EXPECT_EQ(out.str(), "") << "no table for no levels";
        }
    }
}

}  // namespace
