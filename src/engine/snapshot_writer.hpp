// Hands snapshots of data to a writer thread so the caller never waits for the disk. Only the newest
// snapshot matters: one handed over while an older one still waits replaces it, so a burst of saves
// costs one write. Waiting for the writer (and destroying it) returns once the last snapshot handed
// over has been written. Without threads (a build for a single-threaded platform) every snapshot is
// written at once, on the caller's thread.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/worker_threads.hpp"

namespace engine {

class SnapshotWriter {
public:
    using Mode = WorkMode;
    static constexpr Mode kDefaultMode = kDefaultWorkMode;

    /// `write` is called with each snapshot to write, on the writer thread in background mode.
    SnapshotWriter(std::function<void(const std::string&)> write, Mode mode = kDefaultMode);
    ~SnapshotWriter();
    SnapshotWriter(const SnapshotWriter&) = delete;
    SnapshotWriter& operator=(const SnapshotWriter&) = delete;

    void Hand(std::string snapshot);
    /// Starts the writer thread now instead of with the first snapshot (no thread in synchronous mode).
    /// For a program that starts threads of its own which load libraries: a thread cannot be started
    /// while one is being loaded, so one started later could wait for that.
    void StartThread();
    /// Returns once every snapshot handed over so far has been written (or replaced by a newer one that
    /// has been written).
    void Wait();

    Mode mode() const { return mode_; }

private:
    void Loop();

    std::function<void(const std::string&)> write_;
    Mode mode_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::optional<std::string> pending_;
    bool writing_ = false;
    bool stop_ = false;
    std::thread thread_;  ///< started with the first snapshot, or by StartThread
};

}  // namespace engine
