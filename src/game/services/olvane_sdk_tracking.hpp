// The reporting half of the publisher layer: level starts, completions, failures and custom events.
// Reports are fire-and-forget: each becomes one JSON line with a timestamp, appended to the analytics
// file in the game's data folder and handed to any listeners (tests, the headless runner). A write
// failure is logged once and never disturbs play, and nothing at the path can hold the game up: the file
// is opened without blocking and without following a link, and only a regular file is written. The file lives
// on the player's device (in the browser, it is copied into the page's storage with every save), so it never
// grows without end: past a size it starts afresh, and the log before it is kept as `<file>.1` in place of an
// older one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/event.hpp"
#include "engine/file_system_calls.hpp"

namespace game::OlvaneSDK {

/// One report as it was made.
struct Report {
    std::string call;               ///< e.g. "TrackLevelStart"
    std::vector<std::string> args;  ///< the arguments as text, in call order
    double time = 0;                ///< seconds since the Unix epoch
};

/// Where reports go; one per runtime (`runtime.Service<OlvaneSDK::TrackingSink>()`).
class TrackingSink {
public:
    /// How big the analytics file grows before it starts afresh (a few thousand reports).
    static constexpr std::uintmax_t kDefaultMaxFileBytes = 256 * 1024;

    /// Appends reports to this file (created with its folder if needed); empty: no file. A report that
    /// finds the file at `maxBytes` or more first moves it to `<file>.1` (or, when that cannot be
    /// replaced, empties it).
    void SetFile(std::filesystem::path file, std::uintmax_t maxBytes = kDefaultMaxFileBytes);
    const std::filesystem::path& file() const { return file_; }
    /// Raised for every report, after it has been written.
    engine::Event<const Report&> reported;

    void Write(const Report& report);
    /// The system calls the file is written through; tests inject faults here.
    void SetFileSystemCalls(std::shared_ptr<engine::FileSystemCalls> calls) { calls_ = std::move(calls); }
    /// The JSON line written for a report.
    static std::string ToJsonLine(const Report& report);

private:
    void StartAfreshWhenFull();
    /// Appends `line` to the file; empty on success, otherwise what went wrong.
    std::string Append(const std::string& line);
    engine::FileSystemCalls& Calls() { return calls_ ? *calls_ : engine::FileSystemCalls::System(); }

    std::filesystem::path file_;
    std::uintmax_t maxBytes_ = kDefaultMaxFileBytes;
    bool failureLogged_ = false;
    bool rotationFailureLogged_ = false;
    std::shared_ptr<engine::FileSystemCalls> calls_;
};

class Tracking {
public:
    static void TrackLevelStart(std::int32_t level, const std::string& param1, const std::string& param2);
    static void TrackLevelComplete(std::int32_t level, const std::string& param1, const std::string& param2);
    static void TrackLevelFail(std::int32_t level, const std::string& param1, const std::string& param2);
    static void TrackEvent(const std::string& eventName, const std::string& category,
                           const std::string& element, const std::string& action);
};

}  // namespace game::OlvaneSDK
