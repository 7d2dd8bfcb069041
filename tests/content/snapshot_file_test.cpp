// The level snapshot file on its writer thread: saves and removals are carried out in the order they
// were handed over (a removal after a save leaves no file, whatever the thread was doing), a failed write
// waits for the main thread to collect it, and the hook runs after every write.
#include "content/snapshot_file.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>

#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using Mode = engine::SnapshotWriter::Mode;

// The smallest playable board: one cat at column 0 and, beside it, a box that takes one cat of its
// kind. Only the level number varies between calls, so reading it back tells which save reached
// the disk.
content::LevelSnapshot Snapshot(int levelNumber) {
    content::LevelSnapshot snapshot;
    snapshot.levelNumber = levelNumber;
    snapshot.scene = "levels/level_001.json";
    snapshot.levelFingerprint = "f";
    snapshot.board.columns = 2;
    snapshot.board.rows = 1;
    snapshot.board.blocked = {{false, false}};
    snapshot.board.cats.push_back({1, {0, 0}, 5});
    snapshot.board.boxes.push_back({});
    snapshot.board.boxes.back().cells = {{1, 0}};
    snapshot.board.boxes.back().accepts = {{1, 1}};
    snapshot.board.boxes.back().slots = 1;
    return snapshot;
}

class SnapshotFileTest : public testing::TestWithParam<Mode> {
protected:
    testing_support::TempDir dir;
    // Initialised from dir, so it must stay declared after it: members are built in declaration
    // order.
    fs::path file = dir.path() / content::kSnapshotFile;
};

TEST_P(SnapshotFileTest, SavesAndRemovalsLandInTheOrderTheyWereHandedOver) {
    // In Background mode the hook may run on the writer thread while the test thread goes on,
    // hence the atomic. It is declared before the snapshot file so that it outlives any late call
    // of the hook.
    std::atomic<int> writes = 0;
    content::SnapshotFile snapshots(
        file, [&] { ++writes; }, GetParam());
    for (int i = 1; i <= 20; ++i)
        snapshots.Save(Snapshot(i));
    // Without this wait a background writer might not have reached save 20 when the file is read.
    snapshots.Wait();
    const content::SnapshotReadResult read = content::ReadSnapshot(file);
    ASSERT_TRUE(read.snapshot) << read.error;
    EXPECT_EQ(read.snapshot->levelNumber, 20) << "the newest save is the one on disk";

    snapshots.Save(Snapshot(21));
    snapshots.Discard();
    snapshots.Wait();
    EXPECT_FALSE(fs::exists(file)) << "a removal after a save leaves no snapshot";
    // There are 22 hand-overs, but the test asks for just two writes, which leaves room for
    // waiting ones to be merged. The two waits split them into two batches, each with at least one
    // write.
    EXPECT_GE(writes.load(), 2);
    EXPECT_EQ(snapshots.TakeError(), "");
}

TEST_P(SnapshotFileTest, AFailedWriteWaitsForTheMainThreadOnce) {
    // The folder is never created, so the write fails in both modes.
    content::SnapshotFile snapshots(dir.path() / "missing-folder" / content::kSnapshotFile, {}, GetParam());
    snapshots.Save(Snapshot(3));
    snapshots.Wait();
    // The first call hands the message over and clears it, so the second finds an empty string.
    const std::string error = snapshots.TakeError();
    EXPECT_NE(error.find("missing-folder"), std::string::npos) << error;
    EXPECT_EQ(snapshots.TakeError(), "") << "taken once";
}

TEST_P(SnapshotFileTest, DestroyingTheFileFinishesTheLastSave) {
    {
        // The inner scope ends the object's life before the file is read. There is no Wait here on
        // purpose: the destructor alone has to finish the save.
        content::SnapshotFile snapshots(file, {}, GetParam());
        snapshots.Save(Snapshot(7));
    }
    const content::SnapshotReadResult read = content::ReadSnapshot(file);
    ASSERT_TRUE(read.snapshot) << read.error;
    EXPECT_EQ(read.snapshot->levelNumber, 7);
}

INSTANTIATE_TEST_SUITE_P(Modes, SnapshotFileTest, testing::Values(Mode::Background, Mode::Synchronous),
                         [](const testing::TestParamInfo<Mode>& info) {
                             // The mode becomes the suffix of the test name; GoogleTest needs
                             // these suffixes to be unique and free of spaces.
                             return info.param == Mode::Background ? "Background" : "Synchronous";
                         });

}  // namespace
