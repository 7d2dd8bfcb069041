// The list of files the browser fetches after the first frame: plain relative paths inside the data
// folder only, every other line refused with its line number; on the desktop nothing is fetched, so a
// list is done at once.
#include "app/platform/late_files.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/temp_dir.hpp"

namespace {

TEST(LateFiles, TheListTakesPlainRelativePathsOnly) {
    struct Case {
        const char* text;
        std::vector<std::string> paths;
        std::vector<int> refusedLines;
    };
    const Case cases[] = {
        {"", {}, {}},
        {"audio/music/song.ogg\n", {"audio/music/song.ogg"}, {}},
        {"a.ogg\r\n\r\nb/c.ogg", {"a.ogg", "b/c.ogg"}, {}},  // CRLF, a blank line, no last newline
        {"/etc/passwd\n../up.ogg\na/../b.ogg\na/./b.ogg\n", {}, {1, 2, 3, 4}},
        {"a//b.ogg\na\\b.ogg\nC:/x.ogg\nmusic/\nok.ogg\n", {"ok.ogg"}, {1, 2, 3, 4}},
        {".\n..\n...ogg\n", {"...ogg"}, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const app::LateFileList list = app::ParseLateFileList(c.text, "late-files.txt");
        EXPECT_EQ(list.paths, c.paths);
        ASSERT_EQ(list.faults.size(), c.refusedLines.size());
        for (std::size_t i = 0; i < c.refusedLines.size(); ++i) {
            EXPECT_NE(list.faults[i].find("late-files.txt line " + std::to_string(c.refusedLines[i]) + ":"),
                      std::string::npos)
                << list.faults[i];
        }
    }
}

TEST(LateFiles, OnTheDesktopAListIsDoneAtOnceAndItsFaultsComeOnce) {
    testing_support::TempDir dir;
    app::LateFiles none;
    none.Start(dir.path());
    EXPECT_TRUE(none.Done()) << "no list: nothing comes late";
    EXPECT_TRUE(none.TakeFaults().empty());

    std::ofstream(dir.path() / app::kLateFileList) << "audio/music/song.ogg\n../outside.ogg\n";
    app::LateFiles listed;
    listed.Start(dir.path());
    EXPECT_TRUE(listed.Done()) << "the desktop fetches nothing: the files lie in the folder";
    const std::vector<std::string> faults = listed.TakeFaults();
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("\"../outside.ogg\" is not a path inside the game data folder"),
              std::string::npos)
        << faults[0];
    EXPECT_TRUE(listed.TakeFaults().empty());
}

TEST(LateFiles, TheListIsReadApartFromItsFetches) {
    // The browser reads the list at start and may fetch much later (the song waits for the music
    // switch): a damaged line is told at once, and only a line left to fetch counts as listed.
    testing_support::TempDir dir;
    app::LateFiles none;
    none.Read(dir.path());
    EXPECT_FALSE(none.Listed());

    std::ofstream(dir.path() / app::kLateFileList) << "../outside.ogg\n";
    app::LateFiles onlyDamaged;
    onlyDamaged.Read(dir.path());
    EXPECT_FALSE(onlyDamaged.Listed()) << "nothing left to fetch";
    EXPECT_EQ(onlyDamaged.TakeFaults().size(), 1u);

    std::ofstream(dir.path() / app::kLateFileList) << "audio/music/song.ogg\n../outside.ogg\n";
    app::LateFiles listed;
    listed.Read(dir.path());
    EXPECT_TRUE(listed.Listed());
    EXPECT_FALSE(listed.Started());
    EXPECT_EQ(listed.TakeFaults().size(), 1u) << "the damaged line, before any fetch";
    listed.Read(dir.path());
    listed.Start(dir.path());
    EXPECT_TRUE(listed.Started());
    EXPECT_TRUE(listed.Done());
    EXPECT_TRUE(listed.TakeFaults().empty()) << "the list is read once: its fault is not told again";
}

}  // namespace
