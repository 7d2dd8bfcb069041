// Loading with salvage, hand-over to the writer thread, and the durable write.
#include "engine/preference_store.hpp"

#include "engine/atomic_file_writer.hpp"
#include "engine/bounded_file_reader.hpp"
#include "engine/preference_file.hpp"
#include "engine/runtime.hpp"

namespace engine {

namespace fs = std::filesystem;

std::string PreferenceStore::FolderProblem(const fs::path& directory) {
    std::error_code ec;
    const fs::file_status status = fs::status(directory, ec);
    return fs::exists(status) && !fs::is_directory(status) ? directory.string() + " is not a folder" : "";
}

PreferenceStore::PreferenceStore(fs::path directory, SaveMode mode)
    : PreferenceStore(std::move(directory), mode, nullptr) {}

PreferenceStore::PreferenceStore(fs::path directory, SaveMode mode, std::shared_ptr<FileSystemCalls> calls)
    : directory_(std::move(directory)), file_(directory_ / kFileName), calls_(std::move(calls)) {
    writer_ = std::make_unique<SnapshotWriter>([this](const std::string& text) { Write(text); }, mode);
    Load();
}

FileSystemCalls& PreferenceStore::Calls() {
    std::lock_guard lock(hooksMutex_);
    return calls_ ? *calls_ : FileSystemCalls::System();
}

PreferenceStore::~PreferenceStore() {
    if (writer_) {
        writer_->Wait();
        ReportWrites();
        writer_.reset();
    }
}

std::int32_t PreferenceStore::GetInt(const std::string& key, std::int32_t defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void PreferenceStore::SetInt(const std::string& key, std::int32_t value) {
    values_[key] = value;
}

void PreferenceStore::Load() {
    // Reads and set-asides go where the player's bytes are: through a link to its target.
    const fs::path target = ResolvePreferenceTarget(file_);
    const BoundedFileRead read = ReadBoundedFile(target, kMaxPreferenceFileBytes, Calls());
    std::error_code ec;
    if (read.status == BoundedFileRead::Status::Missing && target == file_ &&
        fs::is_symlink(fs::symlink_status(file_, ec))) {
        // A link into a folder that is not there: no save could ever land through it.
        Quarantine(file_, "it is a link to a file in a folder that does not exist", false);
        return;
    }
    if (read.status == BoundedFileRead::Status::Missing)
        return;
    if (read.status == BoundedFileRead::Status::Unreadable) {
        // Not damaged: the progress in it may be whole, only this run cannot read it (a file left by a
        // run with sudo, a failing disk). A save now would put the defaults in its place.
        savesHeldBack_ = true;
        log::Warning(
            "Preferences: " + target.string() + " " + read.error +
            "; it is left as it is, and progress is not saved this run so that it is not overwritten.");
        return;
    }
    if (read.status == BoundedFileRead::Status::Refused) {
        Quarantine(target, "it " + read.error, false);
        return;
    }
    PreferenceParse parsed = ParsePreferences(read.text);
    if (!parsed.damaged()) {
        values_ = std::move(parsed.values);
        return;
    }
    constexpr std::size_t kNamed = 10;  // a file of junk keys must not flood the log
    for (std::size_t i = 0; i < parsed.dropped.size() && i < kNamed; ++i)
        log::Warning("Preferences: " + file_.string() + ": dropped " + parsed.dropped[i] + ".");
    if (parsed.dropped.size() > kNamed)
        log::Warning("Preferences: " + file_.string() + ": dropped " +
                     std::to_string(parsed.dropped.size() - kNamed) + " more damaged values.");
    for (const auto& line : parsed.dropped)
        dropped_.push_back(line.substr(0, line.find(": ")));
    values_ = std::move(parsed.values);
    Quarantine(target, parsed.fault.empty() ? "some of its values were damaged" : parsed.fault,
               !values_.empty());
}

void PreferenceStore::Quarantine(const fs::path& path, const std::string& reason, bool keptValues) {
    std::string error;
    // Kept values are saved over the original, which stays until that save is on disk: moved aside first,
    // a save failing on a full disk would leave no file at all, and the next start fresh. A hard link
    // needs no room; where there are none, the original is moved as for a file with nothing to keep.
    fs::path aside = keptValues ? LinkAside(path, Calls(), error) : fs::path();
    std::string where = "; a copy of the original was kept as " + aside.string();
    if (aside.empty()) {
        aside = SetAside(path, error);
        where = aside.empty() ? " (it could not be moved aside: " + error + ")"
                              : "; the original was moved to " + aside.string();
    }
    if (!aside.empty())
        quarantined_ = aside;
    if (keptValues) {
        log::Warning("Preferences: " + file_.string() + " was damaged because " + reason + where + "; kept " +
                     std::to_string(values_.size()) + " valid values.");
        Save();  // the kept values must not live only in memory, nor the damaged file stay
    } else {
        log::Warning("Preferences: " + file_.string() + " was ignored because " + reason + where +
                     "; starting with default settings.");
    }
}

void PreferenceStore::Save() {
    if (!writer_ || savesHeldBack_)
        return;
    writer_->Hand(FormatPreferences(values_));
    if (writer_->mode() == SaveMode::Synchronous)
        ReportWrites();
}

void PreferenceStore::Write(const std::string& text) {
    if (text.size() > kMaxPreferenceFileBytes) {
        // The next start would refuse such a file and lose everything in it: the old one is worth more.
        std::lock_guard lock(reportMutex_);
        lastWriteOk_ = false;
        reports_.push_back(
            {LogLevel::Error, "Preferences: not saved: " + file_.string() + ": the values take " +
                                  std::to_string(text.size()) + " bytes, more than the " +
                                  std::to_string(kMaxPreferenceFileBytes) +
                                  " bytes a preference file may hold; the previous file is kept."});
        return;
    }
    std::error_code ec;
    fs::create_directories(directory_, ec);
    std::shared_ptr<const std::function<void()>> afterSave;
    std::shared_ptr<FileSystemCalls> injected;
    {
        std::lock_guard lock(hooksMutex_);
        afterSave = afterSave_;
        injected = calls_;
    }
    FileSystemCalls& calls = injected ? *injected : FileSystemCalls::System();
    // Resolved at every save: the player may have replaced the file by a link meanwhile. A link to
    // something that is not a file (a device, a folder) is never written through.
    const fs::path target = ResolvePreferenceTarget(file_);
    const std::string error = target == file_ && fs::is_symlink(fs::symlink_status(file_, ec))
                                  ? file_.string() + ": is a link to something that is not a regular file"
                                  : WriteFileAtomically(target, text, calls);
    {
        std::lock_guard lock(reportMutex_);
        lastWriteOk_ = error.empty();
        if (!error.empty())
            reports_.push_back({LogLevel::Error, "Preferences: not saved: " + error});
    }
    if (error.empty() && afterSave && *afterSave)
        (*afterSave)();
}

bool PreferenceStore::Flush() {
    if (!writer_)
        return true;
    writer_->Wait();
    ReportWrites();
    std::lock_guard lock(reportMutex_);
    return lastWriteOk_ && !savesHeldBack_;
}

void PreferenceStore::ReportWrites() {
    std::vector<LogLine> lines;
    {
        std::lock_guard lock(reportMutex_);
        lines.swap(reports_);
    }
    for (const auto& line : lines)
        CurrentLog().Write(line.level, line.text);
}

PreferenceStore& CurrentPrefs() {
    if (Runtime* rt = Runtime::Current())
        return rt->prefs();
    static PreferenceStore fallback;
    return fallback;
}

}  // namespace engine
