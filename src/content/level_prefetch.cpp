// The worker that reads level files ahead, and the hand-over to the load.
#include "content/level_prefetch.hpp"

#include <sys/stat.h>

#include "content/level_snapshot.hpp"

namespace content {

PreparedLevel PrepareLevelFile(const std::filesystem::path& file) {
    PreparedLevel prepared{LoadLevelFile(file.string()), {}};
    if (prepared.parsed.ok())
        prepared.fingerprint = LevelFingerprint(*prepared.parsed.level);
    return prepared;
}

LevelPrefetch::~LevelPrefetch() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable())
        worker_.join();
}

LevelPrefetch::Stamp LevelPrefetch::StampOf(const std::filesystem::path& file) {
    struct stat s {};
    if (::stat(file.c_str(), &s) != 0)
        return {};
    return {true, s.st_dev, s.st_ino, s.st_size,
            static_cast<std::int64_t>(s.st_mtim.tv_sec) * 1'000'000'000 + s.st_mtim.tv_nsec};
}

void LevelPrefetch::Prefetch(const std::filesystem::path& file) {
    if (mode_ == Mode::Synchronous) {
        if (wanted_ == file && ready_)
            return;
        wanted_ = file;
        readStamp_ = StampOf(file);
        ready_ = PrepareLevelFile(file);
        readFor_ = ++job_;
        return;
    }
    {
        std::lock_guard lock(mutex_);
        if (wanted_ == file)
            return;
        wanted_ = file;
        ++job_;
        ready_.reset();
        if (!worker_.joinable())
            worker_ = std::thread([this] { Loop(); });
    }
    wake_.notify_one();
}

bool LevelPrefetch::ReadAheadDone() const {
    std::lock_guard lock(mutex_);
    return wanted_ && readFor_ == job_ && ready_;
}

void LevelPrefetch::Loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || (wanted_ && readFor_ != job_ && running_ != job_); });
        if (stop_)
            return;
        const std::uint64_t job = job_;
        const std::filesystem::path file = *wanted_;
        running_ = job;
        lock.unlock();
        // The stamp is taken before the read, so a change while reading counts as a change.
        const Stamp stamp = StampOf(file);
        PreparedLevel prepared = PrepareLevelFile(file);
        lock.lock();
        running_ = 0;
        if (job == job_) {  // not announced over in the meantime
            ready_ = std::move(prepared);
            readStamp_ = stamp;
            readFor_ = job;
        }
    }
}

PreparedLevel LevelPrefetch::Take(const std::filesystem::path& file) {
    std::optional<PreparedLevel> taken;
    Stamp stamp;
    {
        std::lock_guard lock(mutex_);
        // A read-ahead still running is not waited for: how long the worker takes to get a core is not
        // bounded, reading the file here is. Its result is dropped when it comes.
        if (wanted_ == file && readFor_ == job_ && ready_) {
            taken = std::move(ready_);
            stamp = readStamp_;
        }
        wanted_.reset();
        ready_.reset();
        ++job_;
    }
    if (!taken && last_ && lastFile_ == file) {
        taken = *last_;  // the level loaded last, loaded again (a restart)
        stamp = lastStamp_;
    }
    if (!taken || !stamp.found || !(StampOf(file) == stamp)) {
        stamp = StampOf(file);
        taken = PrepareLevelFile(file);
    }
    last_ = *taken;
    lastFile_ = file;
    lastStamp_ = stamp;
    return std::move(*taken);
}

}  // namespace content
