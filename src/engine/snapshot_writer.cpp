// The writer thread's mailbox: one pending snapshot, newest wins.
#include "engine/snapshot_writer.hpp"

namespace engine {

SnapshotWriter::SnapshotWriter(std::function<void(const std::string&)> write, Mode mode)
    : write_(std::move(write)), mode_(mode) {}

SnapshotWriter::~SnapshotWriter() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, so the loop cannot miss it between testing its condition and going
        // to sleep.
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();  // the loop writes what is pending before it ends
}

void SnapshotWriter::Hand(std::string snapshot) {
    if (mode_ == Mode::Synchronous) {
        write_(snapshot);
        return;
    }
    {
        std::lock_guard lock(mutex_);
        pending_ = std::move(snapshot);
        // Tested and started under the lock, so two callers cannot start two threads. The new
        // thread blocks on the mutex until this block ends.
        if (!thread_.joinable())
            thread_ = std::thread([this] { Loop(); });
    }
    wake_.notify_one();
}

void SnapshotWriter::StartThread() {
    if (mode_ == Mode::Synchronous)
        return;
    std::lock_guard lock(mutex_);
    if (!thread_.joinable())
        thread_ = std::thread([this] { Loop(); });
}

void SnapshotWriter::Wait() {
    std::unique_lock lock(mutex_);
    // Both tests are needed: the loop empties pending_ before it starts to write.
    idle_.wait(lock, [this] { return !pending_ && !writing_; });
}

void SnapshotWriter::Loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return pending_ || stop_; });
        // Tests pending_ rather than stop_, so a snapshot handed over just before the stop is
        // still written.
        if (!pending_)
            return;  // stopping with nothing left to write
        std::string snapshot = std::move(*pending_);
        pending_.reset();
        writing_ = true;
        // Unlocked during the write, so Hand can store a newer snapshot without waiting for the
        // disk.
        lock.unlock();
        write_(snapshot);
        lock.lock();
        writing_ = false;
        if (!pending_)
            idle_.notify_all();
    }
}

}  // namespace engine
