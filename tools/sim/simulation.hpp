// The headless runner behind catnap-sim: the real game in an engine runtime without a window, with the
// preference store in a data folder, null audio and haptic devices, and frames stepped at 60 per
// second. It replays script commands through the same input paths a player uses and prints every
// observable event as one JSON object a line (docs/headless.md).
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime.hpp"
#include "sim/sim_script.hpp"

namespace sim {

struct SimOptions {
    /// Folder of the preference file; empty makes a temporary folder, removed at the end.
    std::filesystem::path dataDir;
    std::filesystem::path assetsDir = CATNAP_ASSETS_DIR;
    /// A level file to play directly after start-up (any path); empty plays the stored level.
    std::string levelFile;
    /// Stored as the level number before start-up.
    std::optional<int> levelNumber;
    std::optional<std::uint64_t> seed;
    /// The run stops with a failure once this much game time has passed.
    double maxSeconds = 600;
};

/// Exit statuses of a run.
enum RunStatus { kRunOk = 0, kRunFailed = 1, kRunBadLine = 2 };

class Simulation {
public:
    static constexpr float kFrameTime = 1.0f / 60.0f;

    /// Events go to `events`, one JSON object a line.
    Simulation(SimOptions options, std::ostream& events);
    ~Simulation();
    Simulation(const Simulation&) = delete;
    Simulation& operator=(const Simulation&) = delete;

    /// Makes the runtime, starts the game and loads the requested level. False with the reason on failure.
    bool Start(std::string& error);

    /// Runs commands in order. A command that cannot be carried out stops the run: kRunBadLine with
    /// "line N: fault" in `error`; running past maxSeconds gives kRunFailed.
    RunStatus Run(const std::vector<ScriptCommand>& commands, std::string& error);

    /// One frame of 1/60 s, then the per-frame polls (preferences).
    void StepFrame();
    /// Frames until `seconds` of game time have passed (at least one when seconds > 0).
    bool StepSeconds(double seconds, std::string& error);

    engine::Runtime& runtime() { return *runtime_; }
    long frame() const { return frame_; }
    double time() const { return frame_ * double(kFrameTime); }
    const std::filesystem::path& dataDir() const { return dataDir_; }

    /// Writes one event line: {"frame", "time", "type", ...fields}.
    void Emit(const std::string& type, const std::string& fieldsJson);

private:
    RunStatus RunOne(const ScriptCommand& command, std::string& fault);
    void Tap(engine::Vec2 screenPoint);
    void PollPreferences();
    void EmitState();

    SimOptions options_;
    std::ostream& events_;
    std::filesystem::path dataDir_;
    bool ownsDataDir_ = false;
    std::unique_ptr<engine::Runtime> runtime_;
    std::shared_ptr<engine::LogSink> logSink_;
    std::map<std::string, std::int32_t> prefs_;
    long frame_ = 0;
};

}  // namespace sim
