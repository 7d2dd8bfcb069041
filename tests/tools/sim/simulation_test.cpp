// The headless runner: short replays of the real game from start-up, whose events are checked line by
// line.
#include "sim/simulation.hpp"

#include <gtest/gtest.h>

#include "content/level_file.hpp"
#include "content/level_list.hpp"
#include "content/level_snapshot.hpp"
#include "engine/instance_lock.hpp"
#include "solver/solver.hpp"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <streambuf>

#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::vector<sim::ScriptCommand> Parse(const std::string& text) {
    std::vector<sim::ScriptCommand> commands;
    std::string error;
    EXPECT_TRUE(sim::ParseScript(text, "s", commands, error)) << error;
    return commands;
}

class SimulationTest : public testing::Test {
protected:
    void SetUp() override {
        options_.dataDir = dir_ / "data";
        options_.assetsDir = CATNAP_TEST_ASSETS_DIR;
    }

    /// Runs a script from start-up, then autoplays `autoplay` levels; returns the status and fills the
    /// events.
    sim::RunStatus Play(const std::string& script, std::string* error = nullptr, int autoplay = 0) {
        std::ostringstream out;
        sim::RunStatus status;
        {
            sim::Simulation simulation(options_, out);
            std::string e;
            if (!simulation.Start(e)) {
                ADD_FAILURE() << e;
                return sim::kRunFailed;
            }
            status = simulation.Run(Parse(script), e);
            if (status == sim::kRunOk && autoplay > 0)
                status = simulation.Autoplay(autoplay, e);
            if (error)
                *error = e;
        }
        events_.clear();
        std::istringstream lines(out.str());
        for (std::string line; std::getline(lines, line);)
            events_.push_back(json::parse(line));
        return status;
    }
    /// The events of one type, in order.
    std::vector<json> Of(const std::string& type) const {
        std::vector<json> out;
        for (const auto& e : events_) {
            if (e["type"] == type)
                out.push_back(e);
        }
        return out;
    }

    testing_support::TempDir dir_;
    sim::SimOptions options_;
    std::vector<json> events_;
};

TEST_F(SimulationTest, ReplayOfLevelKeysShowsLoadsAndStoredProgress) {
    options_.levelNumber = 3;
    ASSERT_EQ(Play("wait 0.5\nkey Right\nstate\nkey Left\nkey Left\n"), sim::kRunOk);
    for (const auto& e : events_) {
        ASSERT_TRUE(e.contains("frame") && e.contains("time") && e.contains("type")) << e;
    }
    const auto scenes = Of("scene");
    ASSERT_EQ(scenes.size(), 5u);
    const char* paths[] = {"Startup", "levels/level_003.json", "levels/level_004.json",
                           "levels/level_003.json", "levels/level_002.json"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(scenes[i]["path"], paths[i]);
    EXPECT_EQ(scenes[1]["frame"], 1);  // the stored level loads at the end of the first frame
    EXPECT_GT(scenes[2]["frame"].get<int>(), 30);

    std::vector<std::pair<std::string, int>> prefs;
    for (const auto& e : Of("prefs"))
        prefs.emplace_back(e["key"], e["value"]);
    const std::vector<std::pair<std::string, int>> expected = {
        {"LevelKey_", 3}, {"PlayCountSaveKey_", 1}, {"LevelKey_", 4}, {"PlayCountSaveKey_", 2},
        {"LevelKey_", 3}, {"PlayCountSaveKey_", 3}, {"LevelKey_", 2}, {"PlayCountSaveKey_", 4}};
    EXPECT_EQ(prefs, expected);

    const auto state = Of("state");
    ASSERT_EQ(state.size(), 1u);
    EXPECT_EQ(state[0]["level"], 4);
    EXPECT_EQ(state[0]["scene"], "levels/level_004.json");

    // Progress lives in the data folder: the next run starts where this one stopped.
    options_.levelNumber.reset();
    ASSERT_EQ(Play("frames 1\n"), sim::kRunOk);
    ASSERT_GE(Of("scene").size(), 2u);
    EXPECT_EQ(Of("scene")[1]["path"], "levels/level_002.json");
}

TEST_F(SimulationTest, ALevelFileIsPlayedDirectlyAndABrokenOneIsRefused) {
    const fs::path level = dir_ / "mine.json";
    fs::copy_file(fs::path(CATNAP_TEST_ASSETS_DIR) / "levels" / "level_005.json", level);
    options_.levelFile = level.string();
    ASSERT_EQ(Play("frames 2\n"), sim::kRunOk);
    ASSERT_FALSE(Of("scene").empty());
    EXPECT_EQ(Of("scene").back()["path"], fs::absolute(level).lexically_normal().string());

    std::ofstream(level) << R"({ "version": 1 })";
    std::ostringstream out;
    sim::Simulation simulation(options_, out);
    std::string error;
    EXPECT_FALSE(simulation.Start(error));
    EXPECT_NE(error.find("mine.json"), std::string::npos) << error;
}

// A cat two cells from its box, a second cat for a box two rows up: the path line of the first move has
// three points and the level ends after two moves.
constexpr const char* kTwoMoves =
    R"({"version": 1, "board": {"columns": 3, "rows": 3}, "cells": ["...", "...", "..."],
  "cats": [{"id": 1, "at": [0, 0]}, {"id": 2, "at": [0, 2]}],
  "boxes": [{"cells": [[2, 0]], "accepts": [{"id": 1, "count": 1}]}, {"cells": [[2, 2]], "accepts": [{"id": 2, "count": 1}]}]})";

TEST_F(SimulationTest, ACommandThatCannotBeCarriedOutStopsTheRunAtItsLine) {
    std::string error;
    options_.levelFile = (dir_ / "two.json").string();
    std::ofstream(options_.levelFile) << kTwoMoves;
    EXPECT_EQ(Play("frames 1\ntap cat 1 0\n", &error), sim::kRunBadLine);
    EXPECT_EQ(error, "line 2: tap cat 1 0: no free cat stands on column 1, row 0");
    EXPECT_EQ(Play("tap box 0 0\n", &error), sim::kRunBadLine);
    EXPECT_EQ(error, "line 1: tap box 0 0: no box covers column 0, row 0");
    // A sent cat is no longer free to tap.
    EXPECT_EQ(Play("tap cat 0 0\ntap box 2 0\ntap cat 0 0\n", &error), sim::kRunBadLine);
    EXPECT_EQ(error, "line 3: tap cat 0 0: no free cat stands on column 0, row 0");
    options_.levelFile.clear();

    EXPECT_EQ(Play("frames 1\nclick NoSuchButton\nframes 5\n", &error), sim::kRunBadLine);
    EXPECT_EQ(error, "line 2: click NoSuchButton: no UI control named NoSuchButton is shown");
    EXPECT_EQ(Play("tap screen 99999 10\n", &error), sim::kRunBadLine);
    EXPECT_EQ(error.rfind("line 1: tap screen 99999 10: ", 0), 0u) << error;

    options_.maxSeconds = 1;
    for (const char* script : {"wait 5\nstate\n", "frames 100000\nstate\n", "wait 9999999\nstate\n"}) {
        SCOPED_TRACE(script);
        EXPECT_EQ(Play(script, &error), sim::kRunFailed);
        EXPECT_NE(error.find("--max-seconds 1"), std::string::npos) << error;
        EXPECT_TRUE(Of("state").empty());
        EXPECT_LE(Of("scene").back()["frame"].get<int>(), 61);
    }
}

TEST_F(SimulationTest, AStopRequestEndsScriptsAndAutoplayAtTheNextFrame) {
    for (const char* script : {"wait 100\n", "frames 100000\n", ""}) {
        SCOPED_TRACE(script);
        std::ostringstream out;
        sim::Simulation simulation(options_, out);
        std::string error;
        ASSERT_TRUE(simulation.Start(error)) << error;
        sim::Simulation::RequestStop(15);
        const long frame = simulation.frame();
        const sim::RunStatus status =
            *script ? simulation.Run(Parse(script), error) : simulation.Autoplay(3, error);
        sim::Simulation::RequestStop(0);
        EXPECT_EQ(status, sim::kRunStopped);
        EXPECT_NE(error.find("stopped by signal 15"), std::string::npos) << error;
        EXPECT_LE(simulation.frame(), frame + 2) << "no more than a tap's frame after the request";
    }
}

TEST_F(SimulationTest, ADamagedPreferenceFileIsReportedInTheEventLog) {
    // The second file's text is not UTF-8; the warning quoting it is written all the same.
    const std::pair<std::string, std::string> cases[] = {
        {R"({"LevelKey_": 3, "Haptic": 1e400})", "\"Haptic\""},
        {"{\"LevelKey_\": 3, \"Haptic\": \"\xff\"}", "kept 1 valid values"},
    };
    for (const auto& [text, fragment] : cases) {
        SCOPED_TRACE(text);
        fs::remove_all(options_.dataDir);
        fs::create_directories(options_.dataDir);
        std::ofstream(options_.dataDir / "prefs.json") << text;
        ASSERT_EQ(Play("state\n"), sim::kRunOk);
        bool warned = false;
        for (const auto& e : Of("log"))
            warned = warned || (e["level"] == "warning" &&
                                e["text"].get<std::string>().find(fragment) != std::string::npos);
        EXPECT_TRUE(warned) << "the warning is logged before the first frame, and still reaches the events";
        EXPECT_EQ(Of("state")[0]["level"], 3) << "the valid level is kept";
    }
}

TEST_F(SimulationTest, RestartControlReportsTheFailureAndReloadsTheLevel) {
    options_.levelNumber = 2;
    ASSERT_EQ(Play("wait 0.5\nclick RestartButton\nframes 2\n"), sim::kRunOk);
    std::vector<std::string> calls;
    for (const auto& e : Of("report")) {
        ASSERT_EQ(e["args"], json::array({"2", "", ""})) << e;
        calls.push_back(e["call"]);
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"TrackLevelStart", "TrackLevelFail", "TrackLevelStart"}));
    const auto scenes = Of("scene");
    ASSERT_EQ(scenes.size(), 3u);
    EXPECT_EQ(scenes[2]["path"], "levels/level_002.json");
    EXPECT_EQ(Of("prefs").back()["key"], "PlayCountSaveKey_");
    EXPECT_EQ(Of("prefs").back()["value"], 2);
}

TEST_F(SimulationTest, ABugReportReplayShowsTheMatchThePathAndTheCompletion) {
    options_.levelFile = (dir_ / "two.json").string();
    std::ofstream(options_.levelFile) << kTwoMoves;
    ASSERT_EQ(Play("tap cat 0 0\nstate\ntap box 2 0\nframes 2\nstate\n"
                   "tap cat 0 2\ntap box 2 2\nwait 3\nstate\n"),
              sim::kRunOk);
    std::vector<std::string> sounds;
    for (const auto& e : Of("sound"))
        sounds.push_back(e["name"]);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "MatchCorrect"), 2);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "MatchWrong"), 0);

    const auto states = Of("state");
    ASSERT_EQ(states.size(), 3u);
    EXPECT_EQ(states[0]["board"]["selection"]["cat"], json::array({0, 0}));
    EXPECT_EQ(states[0]["board"]["selection"]["box"], nullptr);

    const json& walking = states[1]["board"];
    EXPECT_EQ(walking["level"], 1);
    EXPECT_EQ(walking["matches"], 1);
    EXPECT_EQ(walking["selection"]["cat"], nullptr);
    ASSERT_EQ(walking["cats"].size(), 2u);
    int locked = 0;
    for (const auto& cat : walking["cats"])
        locked += cat["locked"].get<bool>() ? 1 : 0;
    EXPECT_EQ(locked, 1);
    ASSERT_EQ(walking["paths"].size(), 1u);
    const json& points = walking["paths"][0]["points"];
    ASSERT_EQ(points.size(), 3u) << points;  // the cat's cell, the cell between, the box's cell
    EXPECT_NEAR(points[2][0].get<double>() - points[0][0].get<double>(), 2.0, 1e-3);
    bool sawReservedBox = false;
    for (const auto& box : walking["boxes"]) {
        if (box["cells"] == json::array({json::array({2, 0})})) {
            sawReservedBox = true;
            EXPECT_EQ(box["open"], json::array({{{"id", 1}, {"count", 0}}}));
            EXPECT_TRUE(box["locked"].get<bool>());
            EXPECT_FALSE(box["gone"].get<bool>());
        }
    }
    EXPECT_TRUE(sawReservedBox);

    const auto complete = Of("complete");
    ASSERT_EQ(complete.size(), 1u);
    EXPECT_EQ(complete[0]["level"], 1);
    EXPECT_LT(complete[0]["frame"].get<int>(), states[2]["frame"].get<int>());
    const json& done = states[2]["board"];
    EXPECT_EQ(done["matches"], 0);
    EXPECT_TRUE(done["paths"].empty());
    for (const auto& box : done["boxes"])
        EXPECT_TRUE(box["gone"].get<bool>()) << box;

    bool panel = false;
    for (const auto& e : Of("ui")) {
        if (e["element"] == "SuccessPanel" && e["shown"] == true) {
            panel = true;
            EXPECT_GT(e["frame"].get<int>(), complete[0]["frame"].get<int>());
        }
    }
    EXPECT_TRUE(panel);
}

TEST_F(SimulationTest, AutoplayTakesOverFromTheBoardAsItIs) {
    // The shuffle key moves the free cats, so the level file no longer describes the board.
    options_.levelNumber = 3;
    std::string error;
    ASSERT_EQ(Play("wait 0.5\nkey X\nwait 1\n", &error, 1), sim::kRunOk) << error;
    std::vector<json> banner;
    for (const auto& e : Of("ui")) {
        if (e["element"] == "NoPossibleMoveBanner")
            banner.push_back(e["shown"]);
    }
    EXPECT_EQ(banner, (std::vector<json>{true, false})) << "the shuffle shows the banner and hides it again";
    ASSERT_EQ(Of("complete").size(), 1u);
    EXPECT_EQ(Of("complete")[0]["level"], 3);
    EXPECT_EQ(Of("scene").back()["path"], "levels/level_004.json");
}

// No cat can reach a box of its kind but the first: once it is seated the board is stuck, and only the
// game's shuffle (swapping the two cats across the rock) makes it finishable.
constexpr const char* kDeadUntilShuffled =
    R"({"version": 1, "board": {"columns": 7, "rows": 1}, "cells": ["....#.."],
  "cats": [{"id": 1, "at": [0, 0]}, {"id": 2, "at": [2, 0]}, {"id": 3, "at": [6, 0]}],
  "boxes": [{"cells": [[1, 0]], "accepts": [{"id": 1, "count": 1}]}, {"cells": [[3, 0]], "accepts": [{"id": 3, "count": 1}]},
            {"cells": [[5, 0]], "accepts": [{"id": 2, "count": 1}]}]})";

TEST_F(SimulationTest, AutoplayPlaysADeadBoardUntilTheGameShufflesIt) {
    options_.levelFile = (dir_ / "dead.json").string();
    std::ofstream(options_.levelFile) << kDeadUntilShuffled;
    std::string error;
    ASSERT_EQ(Play("", &error, 1), sim::kRunOk) << error;
    ASSERT_EQ(Of("complete").size(), 1u);
    std::vector<json> shuffles;
    for (const auto& e : Of("report")) {
        if (e["args"][0] == "Shuffle")
            shuffles.push_back(e);
    }
    ASSERT_EQ(shuffles.size(), 1u);
    EXPECT_LT(shuffles[0]["frame"].get<int>(), Of("complete")[0]["frame"].get<int>());
}

TEST_F(SimulationTest, AutoplayFinishesEveryShippedLevel) {
    content::LevelList list;
    std::string error;
    ASSERT_TRUE(
        content::LoadLevelList(fs::path(CATNAP_TEST_ASSETS_DIR) / "levels" / "levels.json", list, error))
        << error;
    ASSERT_GE(list.levels.size(), 40u);
    // One run through the whole list from start-up: each level plays from its load to the next load.
    const int count = static_cast<int>(list.levels.size());
    options_.maxSeconds = 20.0 * count;  // game time: a generous bound per level, however long the list
    ASSERT_EQ(Play("", &error, count), sim::kRunOk) << error;
    const auto scenes = Of("scene");
    const auto complete = Of("complete");
    ASSERT_EQ(scenes.size(), list.levels.size() + 2);
    ASSERT_EQ(complete.size(), list.levels.size());
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(list.levels[i].scene);
        EXPECT_EQ(scenes[i + 1]["path"], list.levels[i].scene);
        EXPECT_EQ(complete[i]["level"], i + 1);
        EXPECT_GT(complete[i]["frame"].get<int>(), scenes[i + 1]["frame"].get<int>());
        EXPECT_LT(complete[i]["frame"].get<int>(), scenes[i + 2]["frame"].get<int>());
    }
    for (const auto& e : Of("sound"))
        ASSERT_NE(e["name"], "Shuffle") << "the solver's moves never leave the board stuck: " << e;
}

// A level file is played by its path whatever its name ends in; the stored level playing instead, with
// success, would pass a replay of the wrong level.
TEST_F(SimulationTest, ALevelFileIsPlayedWhateverItsNameEndsIn) {
    for (const char* name : {"two.json", "two.JSON", "two.txt", "two"}) {
        SCOPED_TRACE(name);
        options_.levelFile = (dir_ / name).string();
        std::ofstream(options_.levelFile) << kTwoMoves;
        std::string error;
        ASSERT_EQ(Play("tap cat 0 0\ntap box 2 0\ntap cat 0 2\ntap box 2 2\nwait 3\nstate\n", &error),
                  sim::kRunOk)
            << error;
        const std::string path = fs::absolute(options_.levelFile).lexically_normal().string();
        EXPECT_EQ(Of("scene").back()["path"], path);
        ASSERT_EQ(Of("state").size(), 1u);
        EXPECT_EQ(Of("state")[0]["scene"], path);
        EXPECT_EQ(Of("complete").size(), 1u) << "the file's two moves finish it";
        for (const auto& e : Of("log"))
            EXPECT_NE(e["level"], "error") << e;
    }
}

// A data folder that can never be made: every save fails, and the run must not end as a success.
TEST_F(SimulationTest, APreferenceSaveThatFailedIsTold) {
    std::ofstream(dir_ / "afile") << "x";
    fs::create_symlink(dir_ / "missing" / "deeper", dir_ / "dangling");
    const struct {
        fs::path dataDir;
        bool saves;
    } cases[] = {
        {dir_ / "afile" / "sub", false},
        {dir_ / "dangling", false},
        {dir_ / "fresh" / "data", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dataDir);
        options_.dataDir = c.dataDir;
        std::ostringstream out;
        sim::Simulation simulation(options_, out);
        std::string error;
        ASSERT_TRUE(simulation.Start(error)) << error;
        ASSERT_EQ(simulation.Run(Parse("key Right\nframes 2\n"), error), sim::kRunOk) << error;
        EXPECT_EQ(simulation.SavePreferences(error), c.saves);
        if (c.saves) {
            EXPECT_TRUE(fs::is_regular_file(c.dataDir / "prefs.json"));
        } else {
            EXPECT_EQ(error, "the preferences could not be saved to " + (c.dataDir / "prefs.json").string() +
                                 " (the log events say why)");
        }
    }
}

// Writes fail after `room` bytes, as standard output does on a full disk or once its reader has gone.
class FailingAfter : public std::streambuf {
public:
    explicit FailingAfter(std::size_t room) : room_(room) {}

protected:
    int_type overflow(int_type c) override {
        if (room_ == 0)
            return traits_type::eof();
        --room_;
        return traits_type::not_eof(c);
    }

private:
    std::size_t room_;
};

TEST_F(SimulationTest, EventsThatCannotBeWrittenStopTheRun) {
    // Two levels of autoplay with every event written, for comparison.
    std::string error;
    ASSERT_EQ(Play("", &error, 2), sim::kRunOk) << error;
    const long wholeRun = events_.back()["frame"].get<long>();

    // Lost halfway through autoplay, and while start-up still writes (idle frames write nothing more).
    const std::pair<const char*, std::size_t> cases[] = {{"", 4000}, {"frames 100000\n", 200}};
    for (const auto& [script, room] : cases) {
        SCOPED_TRACE(script);
        FailingAfter full(room);
        std::ostream lost(&full);
        sim::Simulation simulation(options_, lost);
        ASSERT_TRUE(simulation.Start(error)) << error;
        const sim::RunStatus status =
            *script ? simulation.Run(Parse(script), error) : simulation.Autoplay(2, error);
        EXPECT_EQ(status, sim::kRunFailed);
        EXPECT_NE(error.find("the events could not be written at frame"), std::string::npos) << error;
        EXPECT_LT(simulation.frame(), wholeRun) << "the run stops once its events are lost";
    }
}

// The game and the runner each keep the whole progress in memory and write all of it at every save:
// side by side on one folder, whichever saved last undid the other. The folder is theirs one at a time.
TEST_F(SimulationTest, ADataFolderInUseIsRefusedAndLeftAsItWas) {
    fs::create_directories(options_.dataDir);
    std::ofstream(options_.dataDir / "prefs.json") << R"({"LevelKey_": 7})";
    const std::string held = "Catnap is already running with the data folder " + options_.dataDir.string() +
                             "; close it first (two copies would overwrite each other's progress).";
    for (const bool gameHolds : {true, false}) {
        SCOPED_TRACE(gameHolds ? "the game holds the folder" : "another run holds it");
        std::string error;
        std::unique_ptr<engine::InstanceLock> game;
        std::ostringstream runEvents;
        std::optional<sim::Simulation> run;
        if (gameHolds) {
            game = engine::InstanceLock::Take(options_.dataDir, error);
            ASSERT_NE(game, nullptr) << error;
        } else {
            run.emplace(options_, runEvents);
            ASSERT_TRUE(run->Start(error)) << error;
            EXPECT_EQ(engine::InstanceLock::Take(options_.dataDir, error), nullptr) << "no game beside a run";
            EXPECT_EQ(error, held);
        }
        sim::SimOptions second = options_;
        second.levelNumber = 3;  // would be stored at once, before the first frame
        std::ostringstream out;
        error.clear();
        {
            sim::Simulation refused(second, out);
            EXPECT_FALSE(refused.Start(error));
        }
        EXPECT_EQ(error, held);
        EXPECT_EQ(out.str(), "") << "nothing ran";
        game.reset();
        run.reset();

        // Free once the holder has gone; the refused run stored nothing.
        ASSERT_EQ(Play("state\n"), sim::kRunOk);
        EXPECT_EQ(Of("state")[0]["level"], 7);
    }

    // A run of its own temporary folder shares it with nobody, and takes no lock.
    options_.dataDir.clear();
    std::ostringstream firstEvents, secondEvents;
    sim::Simulation first(options_, firstEvents), second(options_, secondEvents);
    std::string error;
    ASSERT_TRUE(first.Start(error)) << error;
    ASSERT_TRUE(second.Start(error)) << error;
    EXPECT_NE(first.dataDir(), second.dataDir());
    EXPECT_FALSE(fs::exists(first.dataDir() / engine::kInstanceLockFile));
}

// A level file played with --level is not the stored level: winning it stored the next level number and
// a fewest-moves record for the stored level, and dropped that level's snapshot. The stored progress
// now stays as it was, and the stored level is what follows the file's success panel.
TEST_F(SimulationTest, ALevelFileLeavesTheStoredLevelAndItsSnapshotAsTheyWere) {
    // Level 4 left after one move: its board is kept in the snapshot.
    const auto level = content::LoadLevelFile(std::string(CATNAP_TEST_ASSETS_DIR) + "/levels/level_004.json");
    ASSERT_TRUE(level.ok());
    const auto solved = solver::Solve(*level.level);
    ASSERT_EQ(solved.verdict, solver::Verdict::Solvable);
    const content::CellRef cat = level.level->cats[solved.solution.front().cat].at;
    const content::CellRef box = level.level->boxes[solved.solution.front().box].cells.front();
    options_.levelNumber = 4;
    ASSERT_EQ(Play("frames 2\ntap cat " + std::to_string(cat.column) + " " + std::to_string(cat.row) +
                   "\ntap box " + std::to_string(box.column) + " " + std::to_string(box.row) + "\nwait 3\n"),
              sim::kRunOk);
    const fs::path snapshot = options_.dataDir / content::kSnapshotFile;
    ASSERT_TRUE(fs::exists(snapshot));
    const auto text = [](const fs::path& file) {
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string kept = text(snapshot);
    options_.levelNumber.reset();

    options_.levelFile = (dir_ / "two.json").string();
    std::ofstream(options_.levelFile) << kTwoMoves;
    const struct {
        const char* how;
        const char* script;
        int autoplay;
    } cases[] = {
        {"won by a script", "tap cat 0 0\ntap box 2 0\ntap cat 0 2\ntap box 2 2\nwait 3\n", 0},
        {"won by autoplay, its panel closed", "", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        std::string error;
        ASSERT_EQ(Play(c.script, &error, c.autoplay), sim::kRunOk) << error;
        ASSERT_EQ(Of("complete").size(), 1u) << "the file's level was won";
        for (const auto& e : Of("prefs")) {
            const std::string key = e["key"];
            EXPECT_NE(key, "LevelKey_") << e;
            EXPECT_NE(key.rfind("FewestMovesKey_", 0), 0u) << e;
        }
        ASSERT_TRUE(fs::exists(snapshot)) << "the stored level's snapshot stays";
        EXPECT_EQ(text(snapshot), kept);
        if (c.autoplay > 0) {
            EXPECT_EQ(Of("scene").back()["path"], "levels/level_004.json") << "the stored level follows";
        }
    }

    // And the stored level goes on from where it was left.
    options_.levelFile.clear();
    ASSERT_EQ(Play("state\n"), sim::kRunOk);
    EXPECT_EQ(Of("state")[0]["level"], 4);
    bool continued = false;
    for (const auto& e : Of("log"))
        continued = continued || e["text"] == "Level 4 continues from where it was left.";
    EXPECT_TRUE(continued);
}

}  // namespace
