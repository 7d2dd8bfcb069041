// Level files read ahead of their load. Once the game knows which level comes next (a level is won and
// its success panel shows), the next level's file is read, checked and fingerprinted on a worker
// thread, and the load takes that result instead of reading the file in its own frame. A read-ahead
// not done by then is not waited for: the load reads the file itself. A file that changed after it was
// read ahead (its size, time of last change or identity) is read again at the load, so the load always
// sees the file as it is. Without threads (the browser build) the file is read at once when it is
// announced: in the frame that wins the level rather than in the frame of the load. The level loaded
// last is kept as well, so that restarting it does not read its file again.
#pragma once

#include <sys/types.h>

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "content/level_file.hpp"
#include "engine/worker_threads.hpp"

namespace content {

/// What a load needs of a level file.
struct PreparedLevel {
    LevelParseResult parsed;
    std::string fingerprint;  ///< LevelFingerprint of the level; empty when it has faults
};

/// Reads and checks the level file and fingerprints the level.
PreparedLevel PrepareLevelFile(const std::filesystem::path& file);

class LevelPrefetch {
public:
    using Mode = engine::WorkMode;
    static constexpr Mode kDefaultMode = engine::kDefaultWorkMode;

    explicit LevelPrefetch(Mode mode = kDefaultMode) : mode_(mode) {}
    /// Waits for a read in progress; its result is dropped.
    ~LevelPrefetch();
    LevelPrefetch(const LevelPrefetch&) = delete;
    LevelPrefetch& operator=(const LevelPrefetch&) = delete;

    /// Starts reading `file` ahead, unless it is the file already read or being read ahead. A file
    /// announced earlier and not taken is forgotten.
    void Prefetch(const std::filesystem::path& file);
    /// PrepareLevelFile(file): the read-ahead when it was of this file and is done, or else the level the
    /// last load took when it was of this file (a restart), provided the file has not changed since;
    /// otherwise a read now, without waiting for a read-ahead still running. The read-ahead is used up
    /// either way.
    PreparedLevel Take(const std::filesystem::path& file);
    /// Whether the read-ahead of the file announced last is done and waiting for its load.
    bool ReadAheadDone() const;

private:
    /// What tells whether a file changed: identity, size and time of last change.
    struct Stamp {
        bool found = false;
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        std::int64_t changedNs = 0;
        bool operator==(const Stamp&) const = default;
    };
    static Stamp StampOf(const std::filesystem::path& file);
    void Loop();

    Mode mode_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;                 ///< a job for the worker, or the end
    std::optional<std::filesystem::path> wanted_;  ///< the file announced last and not taken yet
    std::uint64_t job_ = 0;                        ///< number of the last announcement
    std::uint64_t running_ = 0;                    ///< the announcement the worker is reading for (0: none)
    std::uint64_t readFor_ = 0;                    ///< the announcement `ready_` belongs to
    std::optional<PreparedLevel> ready_;
    Stamp readStamp_;  ///< the file as it was before `ready_` was read
    // The level the last load took, for a load of the same file again; on the main thread only.
    std::optional<PreparedLevel> last_;
    std::filesystem::path lastFile_;
    Stamp lastStamp_;
    bool stop_ = false;
    std::thread worker_;  ///< started with the first announcement
};

}  // namespace content
