// Level files read ahead of their load, on the worker thread and at once: the load gets what reading the
// file then would give (the level and its fingerprint, or the same faults), a file changed or replaced
// after the read-ahead is read again, another file than the one announced is read as asked, a
// read-ahead is used up by the load, and a level loaded again comes from the last load while its file
// is unchanged.
#include "content/level_prefetch.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "content/level_snapshot.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using Mode = content::LevelPrefetch::Mode;

std::string Level(const char* rows) {
    return std::string(R"({"version": 1, "board": {"columns": 3, "rows": 1}, "cells": [")") + rows +
           R"("], "cats": [{"id": 1, "at": [0, 0]}], "boxes": [{"cells": [[1, 0]], "accepts": [{"id": 1, "count": 1}]}]})";
}

class LevelPrefetchTest : public testing::TestWithParam<Mode> {
protected:
    fs::path Write(const std::string& name, const std::string& text) {
        fs::path file = dir.path() / name;
        std::ofstream(file) << text;
        return file;
    }
    /// The level's rows as a string of '.' and '#', to tell two versions of a file apart.
    static std::string Rows(const content::PreparedLevel& p) {
        std::string out;
        if (!p.parsed.ok())
            return "faults";
        for (const auto& row : p.parsed.level->blocked) {
            for (bool rock : row)
                out += rock ? '#' : '.';
        }
        return out;
    }
    /// Waits (a while at most) for the worker to finish the read-ahead, so that the load takes it.
    static void Settle(const content::LevelPrefetch& prefetch) {
        for (int i = 0; i < 2000 && !prefetch.ReadAheadDone(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_TRUE(prefetch.ReadAheadDone());
    }
    static void ExpectSame(const content::PreparedLevel& got, const content::PreparedLevel& direct) {
        EXPECT_EQ(got.parsed.ok(), direct.parsed.ok());
        EXPECT_EQ(got.fingerprint, direct.fingerprint);
        EXPECT_EQ(Rows(got), Rows(direct));
        EXPECT_EQ(got.parsed.DescribeErrors(), direct.parsed.DescribeErrors());
    }
    testing_support::TempDir dir;
};

TEST_P(LevelPrefetchTest, TheLoadGetsWhatReadingTheFileGives) {
    const fs::path good = Write("good.json", Level("..#"));
    const fs::path broken = Write("broken.json", R"({"version": 1, "board": {"columns": 3)");
    const fs::path missing = dir.path() / "missing.json";
    content::LevelPrefetch prefetch(GetParam());
    for (const fs::path& file : {good, broken, missing}) {
        for (bool settled : {true, false}) {
            SCOPED_TRACE(file.filename().string() + (settled ? ", read ahead" : ", maybe still reading"));
            prefetch.Prefetch(file);
            if (settled)
                Settle(prefetch);
            ExpectSame(prefetch.Take(file), content::PrepareLevelFile(file));
        }
    }
    const content::PreparedLevel direct = content::PrepareLevelFile(good);
    ASSERT_TRUE(direct.parsed.ok());
    EXPECT_EQ(direct.fingerprint, content::LevelFingerprint(*direct.parsed.level));
    EXPECT_EQ(Rows(direct), "..#");
    EXPECT_FALSE(content::PrepareLevelFile(broken).parsed.ok());
}

TEST_P(LevelPrefetchTest, AFileChangedAfterTheReadAheadIsReadAgain) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> change;
        const char* rows;
    };
    const Case cases[] = {
        {"rewritten with another size",
         [&](const fs::path& f) { std::ofstream(f) << Level("##.") << "\n\n"; }, "##."},
        {"replaced by another file",
         [&](const fs::path& f) {
             const fs::path other = Write("other.json", Level(".#."));
             fs::rename(other, f);
         },
         ".#."},
        {"removed", [](const fs::path& f) { fs::remove(f); }, "faults"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = Write("level.json", Level("..#"));
        content::LevelPrefetch prefetch(GetParam());
        prefetch.Prefetch(file);
        Settle(prefetch);  // the read-ahead is of the old file
        c.change(file);
        EXPECT_EQ(Rows(prefetch.Take(file)), c.rows);
    }
}

TEST_P(LevelPrefetchTest, AnotherFileThanTheOneAnnouncedIsReadAsAsked) {
    const fs::path a = Write("a.json", Level("..#"));
    const fs::path b = Write("b.json", Level("#.."));
    content::LevelPrefetch prefetch(GetParam());
    prefetch.Prefetch(a);
    EXPECT_EQ(Rows(prefetch.Take(b)), "#..");
    // The announcement was dropped by the load of b: a is read as it is now.
    std::ofstream(a) << Level(".#.");
    EXPECT_EQ(Rows(prefetch.Take(a)), ".#.");
    // A newer announcement replaces an older one; announcing the same file twice reads it once.
    prefetch.Prefetch(a);
    prefetch.Prefetch(b);
    prefetch.Prefetch(b);
    Settle(prefetch);
    EXPECT_EQ(Rows(prefetch.Take(b)), "#..");
    EXPECT_FALSE(prefetch.ReadAheadDone()) << "used up";
    EXPECT_EQ(Rows(prefetch.Take(a)), ".#.");
}

TEST_P(LevelPrefetchTest, ALevelLoadedAgainIsTakenFromTheLastLoadUnlessItsFileChanged) {
    const fs::path file = Write("level.json", Level("..#"));
    const fs::path other = Write("other.json", Level("#.."));
    content::LevelPrefetch prefetch(GetParam());
    EXPECT_EQ(Rows(prefetch.Take(file)), "..#");
    fs::remove(file);
    std::ofstream(file) << Level(".#.") << "\n";
    EXPECT_EQ(Rows(prefetch.Take(file)), ".#.") << "changed since the last load";
    EXPECT_EQ(Rows(prefetch.Take(file)), ".#.") << "the same again";
    EXPECT_EQ(Rows(prefetch.Take(other)), "#..");
    const content::PreparedLevel again = prefetch.Take(other);
    ExpectSame(again, content::PrepareLevelFile(other));
}

TEST_P(LevelPrefetchTest, ALevelAnnouncedAndNeverLoadedIsDroppedAtTheEnd) {
    const fs::path file = Write("level.json", Level("..#"));
    for (int i = 0; i < 20; ++i) {
        content::LevelPrefetch prefetch(GetParam());
        prefetch.Prefetch(file);  // destroyed while the worker may still be reading
    }
    content::LevelPrefetch prefetch(GetParam());
    prefetch.Prefetch(file);
    EXPECT_EQ(Rows(prefetch.Take(file)), "..#");
}

INSTANTIATE_TEST_SUITE_P(Modes, LevelPrefetchTest, testing::Values(Mode::Background, Mode::Synchronous),
                         [](const testing::TestParamInfo<Mode>& info) {
                             return info.param == Mode::Background ? "Background" : "Synchronous";
                         });

}  // namespace
