// A level survives quitting: the headless runner plays one move of a shipped level and is killed (no
// clean exit) once the snapshot is written; started again on the same data folder, the game shows the
// board as it was left, and the restored board is still proven solvable, so no shuffle follows.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <thread>

#include "content/level_file.hpp"
#include "content/level_snapshot.hpp"
#include "sim/simulation.hpp"
#include "solver/solver.hpp"
#include "support/temp_dir.hpp"

// Takes a winning first move from the solver, has a child process play it through a script, and
// kills that child as soon as the snapshot file appears. The saved file is then checked directly
// against the level, and a second simulation inside the test process reports its board as JSON
// lines. Both runs share one data folder, which is the only link between them. The snapshot is
// read before the second run starts, so the comparison uses what the killed process left behind.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

TEST(SnapshotKillTest, KilledMidLevelTheNextStartShowsTheSameBoard) {
    testing_support::TempDir dir;
    const fs::path data = dir.path() / "data";
    fs::create_directories(data);
    const int number = 6;
    const auto level = content::LoadLevelFile(std::string(CATNAP_TEST_ASSETS_DIR) + "/levels/level_006.json");
    ASSERT_TRUE(level.ok());
    // The move has to come from a full solution: after its first step the rest of that solution
    // still works, so the saved board must be solvable too. An arbitrary legal tap could leave a
    // dead end and break the later solvability check.
    const auto solved = solver::Solve(*level.level);
    ASSERT_EQ(solved.verdict, solver::Verdict::Solvable);
    const solver::Move first = solved.solution.front();
    const content::CellRef cat = level.level->cats[first.cat].at;
    const content::CellRef box = level.level->boxes[first.box].cells.front();

    // One move, then a wait far longer than the test: the runner is still playing when it is killed.
    const fs::path script = dir.path() / "script.txt";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the child opens the script.
    std::ofstream(script) << "frames 2\ntap cat " << cat.column << " " << cat.row << "\ntap box "
                          << box.column << " " << box.row << "\nwait 4\nwait 100000\n";
    const std::string numberText = std::to_string(number);
    const std::string dataText = data.string();
    const std::string scriptText = script.string();
    const std::string assetsText = CATNAP_TEST_ASSETS_DIR;
    std::vector<std::string> args = {CATNAP_SIM_BINARY, "--data-dir",     dataText,   "--assets",
                                     assetsText,        "--level-number", numberText, "--script",
                                     scriptText,        "--max-seconds",  "1000000"};
    // These pointers refer to the characters owned by args, so args must stay alive and unchanged
    // until the spawn. The list ends with a null pointer, as posix_spawn requires.
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, CATNAP_SIM_BINARY, &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);

    const fs::path file = data / content::kSnapshotFile;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The wait ends on the file or on the deadline, and the child is killed and reaped either way,
    // so a failed run leaves no runner behind.
    while (!fs::exists(file) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // SIGKILL cannot be caught, so no destructor or exit handler in the child gets a chance to
    // save anything more.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the runner must still have been running when it was killed";
    ASSERT_TRUE(fs::exists(file)) << "no snapshot within a minute of play";

    const content::SnapshotReadResult read = content::ReadSnapshot(file);
    ASSERT_TRUE(read.snapshot) << read.error;
    EXPECT_EQ(read.snapshot->levelNumber, number);
    EXPECT_EQ(read.snapshot->scene, "levels/level_006.json");
    EXPECT_EQ(read.snapshot->board.cats.size(), level.level->cats.size() - 1) << "one cat was seated";
    EXPECT_EQ(solver::Solve(read.snapshot->board).verdict, solver::Verdict::Solvable);

    // Start again on the same data folder and look at the board.
    sim::SimOptions options;
    // No level number is given here, unlike in the child's arguments.
    options.dataDir = data;
    options.assetsDir = CATNAP_TEST_ASSETS_DIR;
    std::ostringstream out;
    {
        sim::Simulation simulation(options, out);
        std::string error;
        ASSERT_TRUE(simulation.Start(error)) << error;
        std::vector<sim::ScriptCommand> commands;
        ASSERT_TRUE(sim::ParseScript("frames 3\nstate\n", "s", commands, error)) << error;
        ASSERT_EQ(simulation.Run(commands, error), sim::kRunOk) << error;
    }
    json state;
    bool shuffled = false;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
        // Output that is not JSON makes parse throw, which fails the test. If several state lines
        // appear, the last one is kept.
        const json e = json::parse(line);
        if (e["type"] == "state")
            state = e;
        if (e["type"] == "sound" && e["name"] == "Shuffle")
            shuffled = true;
    }
    ASSERT_FALSE(state.is_null());
    EXPECT_EQ(state["level"], number);
    // Multisets ignore the order of the cats but still count duplicates. A cat with id 3 at column
    // 2, row 5 becomes (3, 2, 5) on both sides.
    std::multiset<std::tuple<int, int, int>> shown, saved;
    for (const auto& c : state["board"]["cats"]) {
        if (c["shown"] && !c["locked"])
            shown.insert({c["id"].get<int>(), c["cell"][0].get<int>(), c["cell"][1].get<int>()});
    }
    for (const auto& c : read.snapshot->board.cats)
        saved.insert({c.id, c.at.column, c.at.row});
    EXPECT_EQ(shown, saved);
    // Only the totals over all boxes are compared: open counts of 2 and 1 in one box and 3 in
    // another give 6, which the saved boxes' assigned cats must also add up to.
    int openDemand = 0, savedDemand = 0;
    for (const auto& b : state["board"]["boxes"]) {
        for (const auto& o : b["open"])
            openDemand += o["count"].get<int>();
    }
    for (const auto& b : read.snapshot->board.boxes)
        savedDemand += b.AssignedCatCount();
    EXPECT_EQ(openDemand, savedDemand);
    EXPECT_FALSE(shuffled) << "a restored board proven solvable plays on as it was";
}

}  // namespace
