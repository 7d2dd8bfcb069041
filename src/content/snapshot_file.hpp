// The level snapshot file as the game keeps it while a level is played: each save hands the board over
// to a writer thread (engine/snapshot_writer.hpp), so the frame that finishes a move never waits for
// the disk's flush. Removing the snapshot goes through the same hand-over, so a save still waiting can
// never bring back a snapshot that was discarded after it: only the newest request is carried out.
// Write failures happen on the writer thread; they wait in TakeError() for the main thread to log.
#pragma once

#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "content/level_snapshot.hpp"
#include "engine/snapshot_writer.hpp"

namespace content {

class SnapshotFile {
public:
    /// `afterWrite` runs after each durable write or removal (on the writer thread in background mode).
    explicit SnapshotFile(std::filesystem::path file, std::function<void()> afterWrite = {},
                          engine::SnapshotWriter::Mode mode = engine::SnapshotWriter::kDefaultMode);

    const std::filesystem::path& path() const { return file_; }

    /// Hands the snapshot over to be written atomically.
    void Save(const LevelSnapshot& snapshot);
    /// Hands over the removal of the snapshot file.
    void Discard();
    /// Returns once every save and removal handed over so far is done (call before reading the file).
    void Wait();
    /// What the last save or removal of this run handed over: the snapshot file's text, or an empty
    /// text for a removal; nothing before the first. The file holds it once the writer is done, so a
    /// reader in this run need neither wait nor read the disk.
    const std::optional<std::string>& Latest() const { return latest_; }
    /// What went wrong in writes since the last call; empty when nothing did.
    std::string TakeError();

private:
    void Carry(const std::string& text);  ///< on the writer thread: an empty text removes the file

    std::filesystem::path file_;
    std::function<void()> afterWrite_;
    std::mutex errorMutex_;
    std::string error_;
    std::optional<std::string> latest_;  ///< on the main thread only
    engine::SnapshotWriter writer_;      ///< last member: it finishes its writes before the rest goes
};

}  // namespace content
