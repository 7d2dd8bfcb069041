// catnap-levels commands run as the program runs them: exit status and what they print.
#include "levels/levels_commands.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Calls RunGenerate and RunCheck directly with string streams for their output, then judges the
// returned status, the printed text and the files left on disk. The fixture makes a temporary
// folder named after the running test and removes it with its contents afterwards, so tests do not
// see each other's files. Two of the tests chain the commands: RunGenerate writes a level that
// RunCheck then reads.
class LevelsCommandsTest : public testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("catnap_levels_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    static std::string Read(const std::string& path) {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // a command opens the file.
    void Write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

    fs::path dir_;
    // Both streams collect text across the calls of one test, so a later search also sees earlier
    // messages.
    std::ostringstream out_, err_;
};

TEST_F(LevelsCommandsTest, GeneratedLevelPassesCheckAndSeedReproducesIt) {
    levels::GenerateRequest r;
    r.seed = 9;
    r.difficulty = "hard";
    r.out = Path("a.json");
    ASSERT_EQ(levels::RunGenerate(r, out_, err_), 0) << err_.str();
    r.out = Path("b.json");
    ASSERT_EQ(levels::RunGenerate(r, out_, err_), 0) << err_.str();
    EXPECT_EQ(Read(Path("a.json")), Read(Path("b.json")));
    EXPECT_NE(out_.str().find("solvable"), std::string::npos);

    std::ostringstream out, err;
    EXPECT_EQ(levels::RunCheck({Path("a.json"), Path("b.json")}, out, err), 0) << err.str();
    EXPECT_NE(out.str().find(Path("a.json") + ": solvable; cats "), std::string::npos) << out.str();
}

TEST_F(LevelsCommandsTest, GenerateRefusesBadSettingsWithTheReason) {
    levels::GenerateRequest r;
    r.seed = 1;
    r.columns = 9;
    r.out = Path("x.json");
    EXPECT_EQ(levels::RunGenerate(r, out_, err_), 1);
    EXPECT_NE(err_.str().find("columns must be 4 to 8"), std::string::npos) << err_.str();
    EXPECT_FALSE(fs::exists(Path("x.json")));

    // Back inside 4 to 8, so the unknown difficulty is the only setting left to refuse.
    r.columns = 6;
    r.difficulty = "fiendish";
    EXPECT_EQ(levels::RunGenerate(r, out_, err_), 1);
    EXPECT_NE(err_.str().find("easy, medium or hard"), std::string::npos);
}

TEST_F(LevelsCommandsTest, CheckFailsOnBrokenAndUnsolvableFilesButReportsAll) {
    levels::GenerateRequest r;
    r.seed = 3;
    r.out = Path("good.json");
    ASSERT_EQ(levels::RunGenerate(r, out_, err_), 0);
    Write(Path("broken.json"), "{ \"version\": 1, ");
    // The 1 is walled in by rocks: valid, but no order of moves finishes it.
    Write(Path("stuck.json"),
          R"({ "version": 1, "board": { "columns": 3, "rows": 2 }, "cells": ["...", ".#."],
      "cats": [{ "id": 1, "at": [0, 0] }, { "id": 2, "at": [2, 0] }],
      "boxes": [{ "cells": [[0, 1]], "accepts": [{ "id": 2, "count": 1 }] },
                { "cells": [[1, 1]], "accepts": [{ "id": 1, "count": 1 }] }] })");
    std::ostringstream out, err;
    // The broken file comes first: the reports on the other two show that the check goes on after
    // a failure, while status 1 still covers the whole list.
    EXPECT_EQ(levels::RunCheck({Path("broken.json"), Path("good.json"), Path("stuck.json")}, out, err), 1);
    EXPECT_NE(err.str().find(Path("broken.json") + ": line 1"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find(Path("stuck.json") + ": unsolvable"), std::string::npos) << err.str();
    // The path and colon matter, as "solvable" alone would also be found inside "unsolvable".
    EXPECT_NE(out.str().find(Path("good.json") + ": solvable"), std::string::npos) << out.str();
}

}  // namespace
