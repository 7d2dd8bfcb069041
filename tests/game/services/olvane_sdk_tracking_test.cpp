// Reports become JSON lines in the analytics file, which stays within its size; only a regular file is
// written, nothing at the path can block the game, and a write failure is logged once and play goes on.
#include "game/services/olvane_sdk_tracking.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "support/faulty_file_system.hpp"
#include "support/runtime_fixture.hpp"

namespace {

namespace fs = std::filesystem;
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

int Warnings(const engine::CaptureLogSink& logs, const std::string& part) {
    int n = 0;
    for (const auto& l : logs.lines())
        n += l.level == engine::LogLevel::Warning && l.text.find(part) != std::string::npos;
    return n;
}

TEST_F(TrackingTest, OnlyARegularFileIsWrittenAndNothingElseHoldsTheGameUp) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& file)> plant;
        const char* warning;  // a part of the one warning; empty: written
    };
    int reader = -1;  // the read end of the FIFO that has one
    const Case cases[] = {
        // A blocking open() would wait here for a reader that never comes.
        {"fifo without a reader", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); },
         "(it is a FIFO)"},
        {"fifo with a reader",
         [&](const fs::path& f) {
             ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0);
             reader = ::open(f.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
             ASSERT_GE(reader, 0);
         },
         "(it is a FIFO)"},
        {"folder", [](const fs::path& f) { fs::create_directory(f); }, "(it is a folder)"},
        {"regular file", [](const fs::path& f) { std::ofstream(f) << "{\"call\": \"before\"}\n"; }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeRuntime();  // a fresh log
        const fs::path file = NewFolder().path() / "analytics.jsonl";
        c.plant(file);
        const auto type = fs::symlink_status(file).type();
        rt->Service<sdk::TrackingSink>().SetFile(file);
        int seen = 0;
        rt->Service<sdk::TrackingSink>().reported.Subscribe([&](const sdk::Report&) { ++seen; });
        for (int level = 1; level <= 3; ++level)
            sdk::Tracking::TrackLevelStart(level, "", "");
        EXPECT_EQ(seen, 3) << "every report reaches the listeners";
        EXPECT_EQ(fs::symlink_status(file).type(), type);
        if (*c.warning == '\0') {
            EXPECT_EQ(ReadLines(file).size(), 4u);
            EXPECT_EQ(Warnings(*logs, "Analytics"), 0);
        } else {
            EXPECT_EQ(Warnings(*logs, "Analytics: cannot write " + file.string() + " " + c.warning), 1);
            EXPECT_EQ(Warnings(*logs, "Analytics"), 1) << "once";
        }
        if (reader >= 0) {
            char byte;
            EXPECT_EQ(::read(reader, &byte, 1), 0) << "nothing went into the FIFO";
            ::close(reader);
            reader = -1;
        }
    }
}

TEST_F(TrackingTest, AFullDiskIsToldOnceAndReportsStillReachListeners) {
    const fs::path file = NewFolder().path() / "analytics.jsonl";
    sdk::TrackingSink& sink = rt->Service<sdk::TrackingSink>();
    sink.SetFile(file);
    sink.SetFileSystemCalls(std::make_shared<testing_support::ConstrainedFileSystem>(true));
    int seen = 0;
    sink.reported.Subscribe([&](const sdk::Report&) { ++seen; });
    for (int i = 0; i < 3; ++i)
        sdk::Tracking::TrackLevelFail(i, "", "");
    EXPECT_EQ(seen, 3);
    EXPECT_EQ(
        Warnings(*logs, "Analytics: cannot write " + file.string() + " (" + std::strerror(ENOSPC) + ")"), 1);
    EXPECT_EQ(Warnings(*logs, "Analytics"), 1) << "once";
}

}  // namespace
