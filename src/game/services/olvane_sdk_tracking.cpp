// Reports as JSON lines.
#include "game/services/olvane_sdk_tracking.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/file_kind.hpp"
#include "engine/log.hpp"
#include "engine/runtime.hpp"

namespace game::OlvaneSDK {

namespace {

// Common path of the Track calls: the report goes to the sink of the runtime current at the time
// of the call. Without one it is dropped silently.
void Send(std::string call, std::vector<std::string> args) {
    engine::Runtime* rt = engine::Runtime::Current();
    if (!rt)
        return;
    Report r;
    r.call = std::move(call);
    r.args = std::move(args);
    // Wall-clock time with a fraction. It follows changes of the device's clock, so times in the
    // file need not increase from line to line.
    r.time = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    rt->Service<TrackingSink>().Write(r);
}

// O_NONBLOCK: a FIFO at the path would otherwise stop the main thread in open() until some reader
// came; O_NOFOLLOW: a link there is refused rather than written through.
constexpr int kOpenFlags = O_WRONLY | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY;

}  // namespace

// Both flags are cleared so that a new path can log its own first failure.
void TrackingSink::SetFile(std::filesystem::path file, std::uintmax_t maxBytes) {
    file_ = std::move(file);
    maxBytes_ = maxBytes;
    failureLogged_ = false;
    rotationFailureLogged_ = false;
}

// The size is checked before the append, so the file can pass the limit by one report: with a
// limit of 262144, a file of 262143 bytes still takes a whole line, and the next report moves it
// away.
void TrackingSink::StartAfreshWhenFull() {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file_, ec);
    // A file that does not exist yet also ends here through `ec`; Append then creates it.
    if (ec || size < maxBytes_)
        return;
    std::filesystem::path older = file_;
    older += ".1";
    std::filesystem::rename(file_, older, ec);  // replaces the older log
    if (!ec)
        return;
    // The older log cannot be replaced (a folder in its place, a folder that takes no renames): the
    // full file is emptied instead, so that it still stays within its size.
    if (!rotationFailureLogged_) {
        rotationFailureLogged_ = true;
        engine::log::Warning("Analytics: cannot move " + file_.string() + " to " + older.string() + " (" +
                             ec.message() + "); the full file starts afresh instead.");
    }
    // A failure here needs no message, because Append opens the same path next and returns the
    // reason.
    const int fd = Calls().Open(file_.c_str(), kOpenFlags | O_TRUNC, 0644);
    if (fd >= 0)
        Calls().Close(fd);
}

std::string TrackingSink::Append(const std::string& line) {
    engine::FileSystemCalls& calls = Calls();
    const int fd = calls.Open(file_.c_str(), kOpenFlags | O_APPEND, 0644);
    if (fd < 0) {
        // Saved first, since looking at what lies at the path may overwrite errno.
        const int error = errno;
        const char* kind = engine::NonRegularFileAt(file_);
        return kind ? std::string("it is ") + kind : std::strerror(error);
    }
    std::string problem;
    struct stat info {};
    // Asks about the opened descriptor, not the path, so what is checked is exactly what gets
    // written. A FIFO that has a reader, for instance, opens without error and is refused here.
    if (::fstat(fd, &info) != 0)
        problem = std::strerror(errno);
    else if (!S_ISREG(info.st_mode))
        problem = std::string("it is ") + engine::NonRegularFileKind(info.st_mode);
    // Unbuffered: a full disk shows at the write itself, not at a flush after the check.
    for (std::size_t done = 0; problem.empty() && done < line.size();) {
        // A write may take only part of the line; `done` makes the next round continue after the
        // bytes already written.
        const ssize_t n = calls.Write(fd, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        // A write of zero bytes is treated as a full disk; otherwise the loop would repeat without
        // progress.
        if (n <= 0)
            problem = std::strerror(n < 0 ? errno : ENOSPC);
        else
            done += static_cast<std::size_t>(n);
    }
    // An error from closing is kept only if nothing failed earlier, so the first cause is the one
    // returned.
    if (calls.Close(fd) != 0 && problem.empty())
        problem = std::strerror(errno);
    return problem;
}

// Without an indent, dump() stays on one line and escapes newlines inside strings, so one report
// is one line. The keys come out sorted: args, call, time.
std::string TrackingSink::ToJsonLine(const Report& report) {
    nlohmann::json j;
    j["time"] = report.time;
    j["call"] = report.call;
    j["args"] = report.args;
    return j.dump();
}

void TrackingSink::Write(const Report& report) {
    if (!file_.empty()) {
        std::error_code ec;
        // The error code is not looked at: if the folder is missing afterwards, the open in Append
        // fails and supplies the message.
        if (file_.has_parent_path())
            std::filesystem::create_directories(file_.parent_path(), ec);
        StartAfreshWhenFull();
        const std::string problem = Append(ToJsonLine(report) + '\n');
        if (!problem.empty() && !failureLogged_) {
            failureLogged_ = true;
            engine::log::Warning("Analytics: cannot write " + file_.string() + " (" + problem +
                                 "); reports are not kept.");
        }
    }
    // Listeners get the report even when no file is set or the write failed.
    reported.Invoke(report);
}

void Tracking::TrackLevelStart(std::int32_t level, const std::string& param1, const std::string& param2) {
    Send("TrackLevelStart", {std::to_string(level), param1, param2});
}

void Tracking::TrackLevelComplete(std::int32_t level, const std::string& param1, const std::string& param2) {
    Send("TrackLevelComplete", {std::to_string(level), param1, param2});
}

void Tracking::TrackLevelFail(std::int32_t level, const std::string& param1, const std::string& param2) {
    Send("TrackLevelFail", {std::to_string(level), param1, param2});
}

void Tracking::TrackEvent(const std::string& eventName, const std::string& category,
                          const std::string& element, const std::string& action) {
    Send("TrackEvent", {eventName, category, element, action});
}

}  // namespace game::OlvaneSDK
