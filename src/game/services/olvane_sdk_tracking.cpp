// Reports as JSON lines.
#include "game/services/olvane_sdk_tracking.hpp"

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/log.hpp"
#include "engine/runtime.hpp"

namespace game::OlvaneSDK {

namespace {

void Send(std::string call, std::vector<std::string> args) {
    engine::Runtime* rt = engine::Runtime::Current();
    if (!rt)
        return;
    Report r;
    r.call = std::move(call);
    r.args = std::move(args);
    r.time = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    rt->Service<TrackingSink>().Write(r);
}

}  // namespace

void TrackingSink::SetFile(std::filesystem::path file, std::uintmax_t maxBytes) {
    file_ = std::move(file);
    maxBytes_ = maxBytes;
    failureLogged_ = false;
    rotationFailureLogged_ = false;
}

void TrackingSink::StartAfreshWhenFull() {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file_, ec);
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
    std::ofstream(file_, std::ios::trunc | std::ios::binary);
}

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
        if (file_.has_parent_path())
            std::filesystem::create_directories(file_.parent_path(), ec);
        StartAfreshWhenFull();
        std::ofstream out(file_, std::ios::app | std::ios::binary);
        if (out)
            out << ToJsonLine(report) << '\n';
        if (!out && !failureLogged_) {
            failureLogged_ = true;
            engine::log::Warning("Analytics: cannot write " + file_.string() + "; reports are not kept.");
        }
    }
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
