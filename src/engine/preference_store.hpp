// The persisted key-value store of 32-bit integers that holds the player's progress and switches.
//
// Values live in memory until Save(), which writes the whole store to one JSON file atomically: a
// temporary file is written and flushed to disk, then renamed over the old file, so a crash at any
// moment leaves either the old or the new values. A value set without a save is lost if the process
// ends. A damaged or unreadable file is reported, moved aside (never deleted) and the store starts
// empty, so the game falls back to its defaults and keeps running.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace engine {

class PreferenceStore {
public:
    /// An in-memory store that never touches the disk.
    PreferenceStore() = default;
    /// A store kept in `directory`/prefs.json; the directory is created on the first save if needed.
    explicit PreferenceStore(std::filesystem::path directory);

    static constexpr const char* kFileName = "prefs.json";

    std::int32_t GetInt(const std::string& key, std::int32_t defaultValue = 0) const;
    void SetInt(const std::string& key, std::int32_t value);
    bool HasKey(const std::string& key) const { return values_.contains(key); }
    void DeleteKey(const std::string& key) { values_.erase(key); }
    void DeleteAll() { values_.clear(); }

    /// Writes every value to disk; returns false (and logs an error) if the file could not be written,
    /// in which case the previous file is left untouched.
    bool Save();

    /// Called after each durable write. The web build mirrors its file system to the browser's storage
    /// here. Set before the first save.
    void SetAfterSave(std::function<void()> hook) { afterSave_ = std::move(hook); }

    const std::map<std::string, std::int32_t>& values() const { return values_; }
    /// The file backing the store; empty for an in-memory store.
    const std::filesystem::path& file() const { return file_; }
    /// Where a damaged file was moved on load, if that happened.
    const std::optional<std::filesystem::path>& quarantined() const { return quarantined_; }

private:
    void Load();
    void Quarantine(const std::string& reason);

    std::filesystem::path directory_;
    std::filesystem::path file_;
    std::map<std::string, std::int32_t> values_;
    std::optional<std::filesystem::path> quarantined_;
    std::function<void()> afterSave_;
};

/// The preference store of the current runtime.
PreferenceStore& CurrentPrefs();

}  // namespace engine
