// The persisted key-value store of 32-bit integers that holds the player's progress and switches.
//
// Values live in memory; Save() hands a snapshot of them to a writer thread, so the frame that saves
// never waits for the disk. The writer writes the whole store to one JSON file durably (fresh temp file,
// fsync, rename, fsync of the folder), so a crash at any moment leaves either the old or the new values;
// a newer snapshot replaces one not yet written, and Flush() or destroying the store waits for the last.
// Builds without threads write synchronously inside Save().
//
// A damaged file keeps every value that is still valid: a value of the wrong type or out of range is
// dropped with a warning naming its key, a file that breaks off or goes wrong halfway keeps the members
// whole before the fault, a copy of the original is kept under a name that never replaces an earlier
// one, and what was kept is saved again at once over the original, which stays in place until then (a
// save that fails on a full disk leaves the damaged file to be repaired at the next start). A path that
// is not a regular file, or a file too big to be one, is moved aside under such a name. A file that is
// there but cannot be opened or read (no permission, a disk fault) is not damaged: it is left alone, with
// a warning, and nothing is saved over it this run. A prefs.json that is
// a link to a regular file is read and saved through: the new file replaces the link's target, in the
// target's folder, and the link stays.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/file_system_calls.hpp"
#include "engine/log.hpp"
#include "engine/snapshot_writer.hpp"

namespace engine {

class PreferenceStore {
public:
    using SaveMode = SnapshotWriter::Mode;

    /// An in-memory store that never touches the disk.
    PreferenceStore() = default;
    /// A store kept in `directory`/prefs.json; the directory is created on the first save if needed.
    explicit PreferenceStore(std::filesystem::path directory, SaveMode mode = SnapshotWriter::kDefaultMode);
    /// The same, with the system calls of the load and the writes injected from the start (tests).
    PreferenceStore(std::filesystem::path directory, SaveMode mode, std::shared_ptr<FileSystemCalls> calls);
    /// Waits for the last save.
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    static constexpr const char* kFileName = "prefs.json";

    /// Why `directory` can never hold a store (a file or a device stands at the path), or empty: a
    /// folder, or nothing yet (the first save makes it). For the programs' --data-dir.
    static std::string FolderProblem(const std::filesystem::path& directory);

    std::int32_t GetInt(const std::string& key, std::int32_t defaultValue = 0) const;
    void SetInt(const std::string& key, std::int32_t value);
    bool HasKey(const std::string& key) const { return values_.contains(key); }
    void DeleteKey(const std::string& key) { values_.erase(key); }
    void DeleteAll() { values_.clear(); }

    /// Hands the current values to the writer (in synchronous mode: writes them now). A failed write is
    /// logged as an error on the main thread (at the next frame or Flush) and leaves the previous file;
    /// so does a text over kMaxPreferenceFileBytes, which the next start could not read back.
    void Save();
    /// Waits until every save so far is on disk; false if the newest one could not be written (or saves
    /// are held back).
    bool Flush();
    /// Starts the writer's thread ahead of the first save (SnapshotWriter::StartThread).
    void StartWriter() {
        if (writer_)
            writer_->StartThread();
    }
    /// Logs what the writer thread found since the last call; the runtime calls this every frame.
    void ReportWrites();

    /// Called after each durable write, on the thread that wrote (the writer thread in background mode).
    /// The web build mirrors its file system to the browser's storage here. A write already on its way
    /// (the kept values of a damaged file are saved while the store is made) may go without it.
    void SetAfterSave(std::function<void()> hook) {
        std::lock_guard lock(hooksMutex_);
        afterSave_ = std::make_shared<const std::function<void()>>(std::move(hook));
    }
    /// The system calls the writes go through; tests inject faults here.
    void SetFileSystemCalls(std::shared_ptr<FileSystemCalls> calls) {
        std::lock_guard lock(hooksMutex_);
        calls_ = std::move(calls);
    }

    const std::map<std::string, std::int32_t>& values() const { return values_; }
    /// The file backing the store; empty for an in-memory store.
    const std::filesystem::path& file() const { return file_; }
    /// Where a copy of a damaged file was kept (or the file moved) on load, if that happened.
    const std::optional<std::filesystem::path>& quarantined() const { return quarantined_; }
    /// True when the file was there but could not be read: Save() then does nothing, so that this run
    /// never replaces it.
    bool savesHeldBack() const { return savesHeldBack_; }
    /// Keys whose damaged values were dropped on load.
    const std::vector<std::string>& droppedOnLoad() const { return dropped_; }
    SaveMode saveMode() const { return writer_ ? writer_->mode() : SaveMode::Synchronous; }

private:
    void Load();
    void Quarantine(const std::filesystem::path& path, const std::string& reason, bool keptValues);
    FileSystemCalls& Calls();             ///< the injected calls, or the system's
    void Write(const std::string& text);  ///< on the writer thread

    std::filesystem::path directory_;
    std::filesystem::path file_;
    std::map<std::string, std::int32_t> values_;
    std::optional<std::filesystem::path> quarantined_;
    std::vector<std::string> dropped_;
    bool savesHeldBack_ = false;
    // Set on the main thread and used by the writer thread, which may already be writing when they are
    // set: each write takes its own copy under the lock.
    std::mutex hooksMutex_;
    std::shared_ptr<const std::function<void()>> afterSave_;
    std::shared_ptr<FileSystemCalls> calls_;

    std::mutex reportMutex_;  ///< guards what the writer leaves for the main thread
    std::vector<LogLine> reports_;
    bool lastWriteOk_ = true;

    std::unique_ptr<SnapshotWriter> writer_;  ///< last member: it stops before the rest goes
};

/// The preference store of the current runtime.
PreferenceStore& CurrentPrefs();

}  // namespace engine
