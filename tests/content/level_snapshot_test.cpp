// The level snapshot through the real start-up: saved after every cat sent, restored at the next
// start of the same level number, and dropped (the level starting fresh) when the level is finished,
// restarted, changed, or the snapshot is damaged or outdated, the last with a warning. Later loads in
// the same run go by what the run handed over, without waiting for the writer thread.
#include "content/level_snapshot.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>

#include "content/game_setup.hpp"
#include "content/level_file.hpp"
#include "engine/game_object.hpp"
#include "engine/input.hpp"
#include "game/board/grid_cell.hpp"
#include "game/flow/app_manager.hpp"
#include "game/flow/game_controller.hpp"
#include "game/rules/box.hpp"
#include "game/rules/cat.hpp"
#include "game/ui/touch_handler.hpp"
#include "support/runtime_fixture.hpp"

namespace {

namespace fs = std::filesystem;

// Two cats of one kind for one box, and a second box for a third cat: three moves.
constexpr const char* kLevel =
    R"({"version": 1, "board": {"columns": 4, "rows": 2}, "cells": ["....", "...."],
  "cats": [{"id": 1, "at": [0, 0]}, {"id": 1, "at": [1, 0]}, {"id": 2, "at": [3, 0]}],
  "boxes": [{"cells": [[0, 1]], "accepts": [{"id": 1, "count": 2}]}, {"cells": [[3, 1]], "accepts": [{"id": 2, "count": 1}]}]})";

class LevelSnapshotTest : public testing_support::RuntimeTest {
protected:
    void SetUp() override {
        fs::create_directories(dir.path() / "levels");
        fs::create_directories(data());
        WriteLevels(kLevel);
    }
    fs::path data() const { return dir.path() / "data"; }
    fs::path file() const { return data() / content::kSnapshotFile; }
    void WriteLevels(const std::string& level) {
        for (int i = 1; i <= 2; ++i)
            std::ofstream(dir.path() / "levels" / ("level_" + std::to_string(i) + ".json")) << level;
        std::ofstream(dir.path() / "levels" / "levels.json")
            << R"({"version": 1, "loopedLevelStartIndex": 0, "levels": [{"scene": "levels/level_1.json"}, {"scene": "levels/level_2.json"}]})";
    }
    /// Starts the game as a fresh process would: a new runtime on the same data folder.
    void Start(int storedLevel, bool solvable = true) {
        MakeRuntime(data());
        game::AppManager::SetLevel(storedLevel);
        content::GameSetupOptions options;
        options.assetsDir = dir.path();
        options.dataDir = data();
        options.provesSolvable = [solvable](const content::LevelData&) { return solvable; };
        // Written at once unless a test says otherwise, so the file can be read right after a move (the
        // writer thread has its own test).
        options.snapshotSaves = saves;
        options.afterSnapshotWrite = afterWrite;
        ASSERT_TRUE(content::StartGame(*rt, options));
        Frames(2);
        cats = rt->FindObjectsOfType<game::Cat>();
        boxes = rt->FindObjectsOfType<game::Box>();
        touch = rt->FindObjectOfType<game::ui::metalayer::TouchHandler>();
        game = rt->FindObjectOfType<game::controllers::GameController>();
    }
    /// Sends the cat on a cell to the box on a cell and lets the move finish.
    void Move(content::CellRef from, content::CellRef to) {
        Send(from, to);
        Frames(90);
    }
    /// Taps the cat on a cell and then the box on a cell, and goes on at once.
    void Send(content::CellRef from, content::CellRef to) {
        game::Cat* cat = nullptr;
        for (auto* c : cats) {
            if (c->gameObject()->activeInHierarchy() && !c->IsLocked() && c->parentCell &&
                c->parentCell->indexJ == from.column && c->parentCell->indexI == from.row)
                cat = c;
        }
        game::Box* box = nullptr;
        for (auto* b : boxes) {
            for (auto* cell : b->parentCells) {
                if (cell && cell->indexJ == to.column && cell->indexI == to.row)
                    box = b;
            }
        }
        ASSERT_TRUE(cat && box);
        touch->onClickCat.Invoke(cat);
        touch->onClickBox.Invoke(box);
    }
    std::vector<content::CatData> FreeCats() const {
        std::vector<content::CatData> out;
        for (auto* c : rt->FindObjectsOfType<game::Cat>()) {
            if (c->gameObject()->activeInHierarchy() && !c->IsLocked() && c->parentCell)
                out.push_back({c->ID, {c->parentCell->indexJ, c->parentCell->indexI}, 5});
        }
        return out;
    }
    /// Rewrites the snapshot file with the first `from` in it replaced by `to`.
    void EditSnapshot(const std::string& from, const std::string& to) {
        std::stringstream s;
        s << std::ifstream(file()).rdbuf();
        std::string text = s.str();
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << text;
        std::ofstream(file(), std::ios::trunc) << text.replace(at, from.size(), to);
    }
    bool Logged(const std::string& fragment) const {
        for (const auto& line : logs->lines()) {
            if (line.text.find(fragment) != std::string::npos)
                return true;
        }
        return false;
    }

    const testing_support::TempDir& dir = NewFolder();
    engine::SnapshotWriter::Mode saves = engine::SnapshotWriter::Mode::Synchronous;
    std::function<void()> afterWrite;
    std::vector<game::Cat*> cats;
    std::vector<game::Box*> boxes;
    game::ui::metalayer::TouchHandler* touch = nullptr;
    game::controllers::GameController* game = nullptr;
};

TEST_F(LevelSnapshotTest, AFinishedMoveIsSavedAndTheNextStartRestoresIt) {
    Start(1);
    EXPECT_FALSE(fs::exists(file())) << "nothing to save before the first move";
    Move({0, 0}, {0, 1});
    const auto read = content::ReadSnapshot(file());
    ASSERT_TRUE(read.snapshot) << read.error;
    EXPECT_EQ(read.snapshot->levelNumber, 1);
    EXPECT_EQ(read.snapshot->board.cats.size(), 2u);
    ASSERT_EQ(read.snapshot->board.boxes.size(), 2u);
    EXPECT_EQ(read.snapshot->board.boxes[0].AssignedCatCount(), 1) << "the box still needs one cat";
    EXPECT_EQ(read.snapshot->moves, 2) << "a tap on the cat and one on the box";

    Start(1);  // the game was closed; the same level number starts again
    EXPECT_TRUE(Logged("Level 1 continues from where it was left."));
    const auto free = FreeCats();
    ASSERT_EQ(free.size(), 2u);
    for (const auto& c : free)
        EXPECT_NE(c.at, (content::CellRef{0, 0})) << "the seated cat stays gone";
    // The game plays on from there: two moves finish the level, and the snapshot goes with it.
    Move({1, 0}, {0, 1});
    Move({3, 0}, {3, 1});
    EXPECT_TRUE(game->isLevelCompleted());
    EXPECT_FALSE(fs::exists(file()));
    EXPECT_EQ(game::AppManager::FewestMoves(1), 6) << "the taps before the game was closed count too";
}

TEST_F(LevelSnapshotTest, CatsStillOnTheirWayAreSavedAsSeated) {
    // A player who keeps tapping always has a cat walking: quitting then must not lose the level.
    Start(1);
    Send({0, 0}, {0, 1});
    Frames(1);
    Send({1, 0}, {0, 1});  // the first cat is still on its way; this one fills the box
    Frames(1);
    const auto read = content::ReadSnapshot(file());
    ASSERT_TRUE(read.snapshot) << read.error;
    EXPECT_EQ(read.snapshot->moves, 4);
    ASSERT_EQ(read.snapshot->board.boxes.size(), 1u) << "the box with both places taken counts as gone";
    EXPECT_EQ(read.snapshot->board.boxes[0].cells.front(), (content::CellRef{3, 1}));

    Start(1);  // closed while both cats walked
    EXPECT_TRUE(Logged("Level 1 continues from where it was left."));
    const auto free = FreeCats();
    ASSERT_EQ(free.size(), 1u);
    EXPECT_EQ(free[0].at, (content::CellRef{3, 0}));
    Move({3, 0}, {3, 1});
    EXPECT_TRUE(game->isLevelCompleted());
    EXPECT_EQ(game::AppManager::FewestMoves(1), 6);
}

TEST_F(LevelSnapshotTest, ABoardFromASnapshotWithoutItsTapsSetsNoRecord) {
    Start(1);
    Move({0, 0}, {0, 1});
    // An earlier build's snapshot: the same board, no count of the taps made on it.
    EditSnapshot("  \"moves\": 2,\n", "");

    Start(1);
    EXPECT_TRUE(Logged("Level 1 continues from where it was left."));
    Move({1, 0}, {0, 1});
    Move({3, 0}, {3, 1});
    EXPECT_TRUE(game->isLevelCompleted());
    EXPECT_EQ(game::AppManager::FewestMoves(1), 0) << "four taps of six are no record";
}

TEST_F(LevelSnapshotTest, RestartAndAnotherLevelStartFresh) {
    struct Restart {
        const char* name;
        std::function<void()> press;
    };
    const Restart restarts[] = {
        {"restart control", [&] { game->OnClickRestart(); }},
        {"R key", [&] { rt->input().QueueKeyPress(engine::Key::R); }},
    };
    for (const Restart& r : restarts) {
        SCOPED_TRACE(r.name);
        Start(1);
        Move({0, 0}, {0, 1});
        ASSERT_TRUE(fs::exists(file()));
        r.press();
        Frames(2);
        EXPECT_FALSE(fs::exists(file())) << "restart starts the level fresh";
        EXPECT_EQ(FreeCats().size(), 3u) << "the board reloaded in the same run is the level's own";
        Start(1);
        EXPECT_EQ(FreeCats().size(), 3u);
        EXPECT_FALSE(Logged("continues from where it was left"));
    }

    Move({0, 0}, {0, 1});
    ASSERT_TRUE(fs::exists(file()));
    Start(2);  // the stored level moved on (the arrow keys, another device...)
    EXPECT_EQ(FreeCats().size(), 3u);
    EXPECT_FALSE(fs::exists(file()));
    EXPECT_FALSE(Logged("continues from where it was left"));
}

TEST_F(LevelSnapshotTest, DamagedOrOutdatedSnapshotsStartFreshWithAWarning) {
    struct Case {
        const char* name;
        std::function<void()> spoil;
        const char* warning;
    };
    const Case cases[] = {
        {"damaged", [&] { std::ofstream(file()) << "{ \"version\": 1, \"levelNum"; },
         "the level starts fresh"},
        {"other version", [&] { EditSnapshot("\"version\": 1", "\"version\": 7"); },
         "is not this build's snapshot version"},
        {"board of another size",
         [&] {
             EditSnapshot("\"rows\": 2", "\"rows\": 3");
             EditSnapshot("\"cells\": [", "\"cells\": [\"....\", ");
         },
         "its board is 4 x 3, but levels/level_1.json is 4 x 2"},
        {"taps below zero", [&] { EditSnapshot("\"moves\": 2", "\"moves\": -2"); }, "moves: must be"},
        // The count goes on from it: near the top of its type it would run over.
        {"taps past any play", [&] { EditSnapshot("\"moves\": 2", "\"moves\": 2147483647"); },
         "moves: must be"},
        {"level rebuilt",
         [&] {
             std::string level = kLevel;
             level.replace(level.find("\"....\", \"....\""), 14, "\"....\", \"..#.\"");
             WriteLevels(level);
         },
         "was saved for an older levels/level_1.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteLevels(kLevel);
        Start(1);
        Move({0, 0}, {0, 1});
        ASSERT_TRUE(fs::exists(file()));
        c.spoil();
        Start(1);
        EXPECT_TRUE(Logged(c.warning));
        EXPECT_EQ(FreeCats().size(), 3u) << "the level starts fresh";
        EXPECT_FALSE(fs::exists(file()));
    }
}

TEST_F(LevelSnapshotTest, ARestoredBoardNotProvenSolvableIsShuffled) {
    Start(1);
    Move({0, 0}, {0, 1});
    Start(1, /*solvable=*/false);
    Frames(1);
    EXPECT_TRUE(Logged("is not proven solvable; shuffling it."));
}

// Left while the first cat walks into its box: the board restored has no move, and no shuffle can
// give it one (the last cat is walled off from its box). The restored board's shuffle is the only one:
// the check of a board that starts without a move leaves a board shuffled already to the next match.
TEST_F(LevelSnapshotTest, ARestoredBoardWithoutAMoveIsShuffledOnce) {
    WriteLevels(R"({"version": 1, "board": {"columns": 5, "rows": 1}, "cells": ["...#."],
  "cats": [{"id": 1, "at": [0, 0]}, {"id": 2, "at": [2, 0]}],
  "boxes": [{"cells": [[1, 0]], "accepts": [{"id": 1, "count": 1}]}, {"cells": [[4, 0]], "accepts": [{"id": 2, "count": 1}]}]})");
    Start(1);
    Send({0, 0}, {1, 0});
    Frames(3);
    ASSERT_TRUE(fs::exists(file()));
    Start(1, /*solvable=*/false);
    Frames(600);
    ASSERT_TRUE(Logged("Level 1 continues from where it was left."));
    EXPECT_TRUE(game->hasShuffled());
    // Each way to a shuffle at the start says so in its own line.
    int restoredShuffles = 0, stuckShuffles = 0;
    for (const auto& line : logs->lines()) {
        restoredShuffles += line.text.find("is not proven solvable; shuffling it.") != std::string::npos;
        stuckShuffles += line.text == "No possible move left. Shuffle start!";
    }
    EXPECT_EQ(restoredShuffles, 1);
    EXPECT_EQ(stuckShuffles, 0);
}

TEST_F(LevelSnapshotTest, ALoadLaterInTheRunNeitherWaitsForTheWriterNorReadsTheDisk) {
    // The writer thread is held up after each write until the test lets it go.
    std::mutex mutex;
    std::condition_variable changed;
    bool holding = false, release = false;
    saves = engine::SnapshotWriter::Mode::Background;
    afterWrite = [&] {
        std::unique_lock lock(mutex);
        holding = true;
        changed.notify_all();
        changed.wait_for(lock, std::chrono::seconds(10), [&] { return release; });
        holding = false;
    };
    auto held = [&] {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(10), [&] { return holding; });
    };
    Start(1);
    Move({0, 0}, {0, 1});
    ASSERT_TRUE(held()) << "the save was written and the writer is held up";
    fs::remove(file());  // what the run handed over counts, not what is on the disk

    rt->scenes().LoadScene("levels/level_1.json");
    Frames(2);
    EXPECT_TRUE(Logged("Level 1 continues from where it was left."));
    EXPECT_EQ(FreeCats().size(), 2u);
    rt->FindObjectOfType<game::controllers::GameController>()->OnClickRestart();
    Frames(2);
    EXPECT_EQ(FreeCats().size(), 3u) << "the restart's removal counts though it has not been carried out";
    {
        std::lock_guard lock(mutex);
        EXPECT_TRUE(holding) << "neither load waited for the writer";
        release = true;
    }
    changed.notify_all();
    rt.reset();  // the last removal lands while the hook's state is still here
    EXPECT_FALSE(fs::exists(file()));
}

}  // namespace
