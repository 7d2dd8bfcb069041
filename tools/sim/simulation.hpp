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

#include <nlohmann/json.hpp>

#include "content/level_data.hpp"
#include "engine/instance_lock.hpp"
#include "engine/runtime.hpp"
#include "sim/sim_script.hpp"

namespace game {
class Cat;
class CatAndBoxMatcher;
class UIController;
namespace controllers {
class GameController;
class MapController;
}  // namespace controllers
}  // namespace game

namespace sim {

struct SimOptions {
    /// Folder of the preference file; empty makes a temporary folder, removed at the end. A given folder
    /// is locked for the run as the game locks it (engine/instance_lock.hpp): a run beside a game or
    /// another run on the same folder is refused.
    std::filesystem::path dataDir;
    std::filesystem::path assetsDir = CATNAP_ASSETS_DIR;
    /// A level file to play directly after start-up (any path); empty plays the stored level.
    std::string levelFile;
    /// Stored as the level number before start-up.
    std::optional<int> levelNumber;
    std::optional<std::uint64_t> seed;
    /// The run stops with a failure once this much game time has passed.
    double maxSeconds = 600;
    /// How the preference store writes (the frame-time benchmark compares the two).
    engine::PreferenceStore::SaveMode prefsSaveMode = engine::SnapshotWriter::kDefaultMode;
};

/// Exit statuses of a run; a run stopped by a signal exits with 128 + the signal's number.
enum RunStatus { kRunOk = 0, kRunFailed = 1, kRunBadLine = 2, kRunStopped = 3 };

class Simulation {
public:
    static constexpr float kFrameTime = 1.0f / 60.0f;

    /// Events go to `events`, one JSON object a line.
    Simulation(SimOptions options, std::ostream& events);
    ~Simulation();
    Simulation(const Simulation&) = delete;
    Simulation& operator=(const Simulation&) = delete;

    /// Makes the runtime, starts the game and loads the requested level. False with the reason on failure,
    /// a level file that did not become the scene in play and a data folder in use included.
    bool Start(std::string& error);

    /// Waits for the last save of the preferences; false with the reason when it could not be written
    /// (a --data-dir that can never be made), so that a run that kept nothing does not end as a success.
    bool SavePreferences(std::string& error);

    /// Runs commands in order. A command that cannot be carried out stops the run: kRunBadLine with
    /// "line N: fault" in `error`; running past maxSeconds or losing the events gives kRunFailed, a stop
    /// kRunStopped.
    RunStatus Run(const std::vector<ScriptCommand>& commands, std::string& error);

    /// One frame of 1/60 s, then the per-frame polls (preferences).
    void StepFrame();
    /// One frame unless the run must end: false with the reason once --max-seconds has passed, a stop
    /// was asked for or the events can no longer be written (standard output full, or its reader gone).
    /// Every loop of the runner goes through this.
    bool Advance(std::string& error);
    /// Frames until `seconds` of game time have passed (at least one when seconds > 0).
    bool StepSeconds(double seconds, std::string& error);

    /// Asks every running loop to stop at its next frame; safe to call from a signal handler.
    static void RequestStop(int signal);
    /// The signal that asked for the stop, 0 when none did.
    static int StopSignal();

    /// Finishes `levels` levels in a row with the solver's moves played as screen taps, closing each
    /// success panel and stopping once the next level has loaded. kRunFailed with the reason when a
    /// level cannot be finished, kRunStopped after a stop.
    RunStatus Autoplay(int levels, std::string& error);

    /// Taps at the screen projection of a world point, as a player's finger; false when it is off screen.
    bool TapWorld(engine::Vec3 world);

    engine::Runtime& runtime() { return *runtime_; }
    long frame() const { return frame_; }
    double time() const { return frame_ * double(kFrameTime); }
    const std::filesystem::path& dataDir() const { return dataDir_; }

    /// Writes one event line: {"frame", "time", "type", ...fields}.
    void Emit(const std::string& type, const nlohmann::ordered_json& fields);

private:
    /// The level scene in play and what the runner needs of it; pointers are null outside a level.
    struct LevelScene {
        engine::Scene* scene = nullptr;
        game::controllers::MapController* board = nullptr;
        game::controllers::GameController* game = nullptr;
        game::CatAndBoxMatcher* matcher = nullptr;
        game::UIController* ui = nullptr;
        std::optional<content::LevelData> data;  ///< the level file behind the scene
    };
    /// What the level's user interface showed after the last frame.
    struct UiShown {
        bool success = false;
        std::string successText;
        bool banner = false;
        bool hand = false;
        engine::Vec2 handAt{0, 0};
        std::string label;
    };

    RunStatus RunOne(const ScriptCommand& command, std::string& fault);
    void Tap(engine::Vec2 screenPoint);
    /// True, with the reason, once a write of the events has failed: nothing the run does is seen any
    /// more, so it stops.
    bool EventsLost(std::string& error) const;
    /// Taps the cat or box on a cell; the fault when there is none.
    bool TapActor(const ScriptCommand& command, std::string& fault);
    bool ClickControl(const std::string& name);
    /// Finds the level's parts in the scene loaded last, if that has not been done yet.
    void OnSceneLoaded();
    void PollPreferences();
    void PollUi();
    void EmitState();
    /// Autoplay of the level in play, up to the next scene load.
    bool PlayLevel(std::string& error);
    /// Taps points of the cat until it is the selected one.
    bool SelectCat(game::Cat* cat);
    /// Taps the cat on one cell and then the box on another; true when the cat was sent into that box.
    bool TryMove(content::CellRef cat, content::CellRef box);

    SimOptions options_;
    std::ostream& events_;
    std::filesystem::path dataDir_;
    bool ownsDataDir_ = false;
    std::unique_ptr<engine::InstanceLock> dataLock_;  ///< held until after the runtime's last save
    std::unique_ptr<engine::Runtime> runtime_;
    std::shared_ptr<engine::LogSink> logSink_;
    std::map<std::string, std::int32_t> prefs_;
    long frame_ = 0;
    LevelScene level_;
    UiShown ui_;
    long sceneLoads_ = 0;
    engine::Scene* loadedScene_ = nullptr;  ///< loaded, not yet looked at by OnSceneLoaded
};

}  // namespace sim
