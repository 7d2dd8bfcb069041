// Reports become JSON lines in the analytics file, which stays within its size; a write failure is
// logged once and play goes on.
#include "game/services/olvane_sdk_tracking.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "support/runtime_fixture.hpp"

namespace {

namespace sdk = game::OlvaneSDK;

class TrackingTest : public testing_support::RuntimeTest {};

std::vector<nlohmann::json> ReadLines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    std::vector<nlohmann::json> lines;
    while (std::getline(in, line))
        lines.push_back(nlohmann::json::parse(line));
    return lines;
}

// Reports level starts 10 to `last` into `file`, capped once the first line is in so that three lines
// fill it: a line's length varies by a few digits of its time, and two and a half lines hold two, not
// three.
void ReportLevelStartsIntoAFileOfThreeLines(sdk::TrackingSink& sink, const std::filesystem::path& file,
                                            int last) {
    sink.SetFile(file);
    sdk::Tracking::TrackLevelStart(10, "", "");
    sink.SetFile(file, std::filesystem::file_size(file) * 5 / 2);
    for (int level = 11; level <= last; ++level)
        sdk::Tracking::TrackLevelStart(level, "", "");
}

TEST_F(TrackingTest, EachReportIsOneJsonLine) {
    const testing_support::TempDir& dir = NewFolder();
    rt->Service<sdk::TrackingSink>().SetFile(dir.path() / "analytics" / "events.jsonl");
    std::vector<sdk::Report> seen;
    rt->Service<sdk::TrackingSink>().reported.Subscribe([&](const sdk::Report& r) { seen.push_back(r); });
    sdk::Tracking::TrackLevelStart(4, "", "");
    sdk::Tracking::TrackEvent("Shuffle", "4", "17", "");
    const auto lines = ReadLines(dir.path() / "analytics" / "events.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["call"], "TrackLevelStart");
    EXPECT_EQ(lines[0]["args"], nlohmann::json::array({"4", "", ""}));
    EXPECT_EQ(lines[1]["args"], nlohmann::json::array({"Shuffle", "4", "17", ""}));
    EXPECT_GT(lines[1]["time"].get<double>(), 1.7e9);
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(TrackingTest, AFullFileStartsAfreshAndKeepsTheLogBeforeIt) {
    const testing_support::TempDir& dir = NewFolder();
    const auto file = dir.path() / "events.jsonl";
    const auto older = dir.path() / "events.jsonl.1";
    ReportLevelStartsIntoAFileOfThreeLines(rt->Service<sdk::TrackingSink>(), file, 16);
    // 10-12 filled the first file, 13-15 the second, which moved over the first when 16 came.
    const auto kept = ReadLines(older);
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept.front()["args"][0], "13");
    const auto current = ReadLines(file);
    ASSERT_EQ(current.size(), 1u);
    EXPECT_EQ(current.front()["args"][0], "16");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2) << "no third file";
}

TEST_F(TrackingTest, AFullFileThatCannotBeSetAsideIsEmptiedAndSaysSoOnce) {
    const testing_support::TempDir& dir = NewFolder();
    const auto file = dir.path() / "events.jsonl";
    std::filesystem::create_directory(dir.path() / "events.jsonl.1");  // a folder where the older log goes
    ReportLevelStartsIntoAFileOfThreeLines(rt->Service<sdk::TrackingSink>(), file, 19);
    // Every third report finds the file full: 10-12, 13-15 and 16-18 each filled it, 19 starts afresh.
    const auto current = ReadLines(file);
    ASSERT_EQ(current.size(), 1u);
    EXPECT_EQ(current.front()["args"][0], "19");
    EXPECT_TRUE(std::filesystem::is_empty(dir.path() / "events.jsonl.1"));
    int warnings = 0;
    for (const auto& l : logs->lines())
        warnings += l.text.find("Analytics: cannot move") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

TEST_F(TrackingTest, AWriteFailureIsLoggedOnceAndReportsStillReachListeners) {
    const testing_support::TempDir& dir = NewFolder();
    std::filesystem::create_directory(dir.path() / "events.jsonl");  // a folder where the file should be
    rt->Service<sdk::TrackingSink>().SetFile(dir.path() / "events.jsonl");
    int seen = 0;
    rt->Service<sdk::TrackingSink>().reported.Subscribe([&](const sdk::Report&) { ++seen; });
    for (int i = 0; i < 3; ++i)
        sdk::Tracking::TrackLevelFail(i, "", "");
    EXPECT_EQ(seen, 3);
    int warnings = 0;
    for (const auto& l : logs->lines())
        warnings += l.text.find("Analytics: cannot write") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

}  // namespace
