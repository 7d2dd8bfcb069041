// The headless runner: start-up, event capture and the commands.
#include "sim/simulation.hpp"

#include <fmt/format.h>

#include <csignal>
#include <nlohmann/json.hpp>
#include <ostream>
#include <random>

#include "content/game_setup.hpp"
#include "content/level_file.hpp"
#include "content/level_ui_builder.hpp"
#include "engine/game_object.hpp"
#include "engine/haptics.hpp"
#include "engine/screen.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text_label.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/audio/sound_system.hpp"
#include "game/board/map_controller.hpp"
#include "game/flow/app_manager.hpp"
#include "game/flow/game_controller.hpp"
#include "game/rules/cat_and_box_matcher.hpp"
#include "game/services/olvane_sdk_behaviour.hpp"
#include "game/services/olvane_sdk_tracking.hpp"
#include "game/ui/result_panel.hpp"
#include "game/ui/tutorial.hpp"
#include "game/ui/ui_controller.hpp"
#include "sim/board_probe.hpp"
#include "solver/solver.hpp"

namespace sim {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

namespace {

// The return after the switch serves a value outside the three enumerators.
const char* LevelName(engine::LogLevel level) {
    switch (level) {
        case engine::LogLevel::Info:
            return "info";
        case engine::LogLevel::Warning:
            return "warning";
        case engine::LogLevel::Error:
            return "error";
    }
    return "info";
}

// Turns each log record of the runtime into a "log" event. It holds a reference to the Simulation,
// so the runtime that writes to it must go first, as the destructor sees to.
class EventLogSink final : public engine::LogSink {
public:
    explicit EventLogSink(Simulation& sim) : sim_(sim) {}
    void Write(engine::LogLevel level, std::string_view text) override {
        sim_.Emit("log", json{{"level", LevelName(level)}, {"text", std::string(text)}});
    }

private:
    Simulation& sim_;
};

// Zero means no stop was asked for, otherwise it is the signal's number. A signal handler writes
// it while the run reads it, and volatile sig_atomic_t is the type the language allows for that.
volatile std::sig_atomic_t gStopSignal = 0;

// Returns an empty path when a hundred tries all fail.
fs::path MakeTempDataDir() {
    std::random_device rd;
    for (int i = 0; i < 100; ++i) {
        fs::path dir = fs::temp_directory_path() / fmt::format("catnap-sim-{:08x}", rd());
        std::error_code ec;
        // create_directory answers false for a folder that already exists, so a random name that
        // is taken leads to another try and never to sharing a folder the destructor would delete.
        if (fs::create_directory(dir, ec))
            return dir;
    }
    return {};
}

}  // namespace

// Only stores the options and the stream; the runtime comes into being in Start.
Simulation::Simulation(SimOptions options, std::ostream& events)
    : options_(std::move(options)), events_(events) {}

Simulation::~Simulation() {
    // The game, with its last save, goes before its data folder and the folder's lock.
    runtime_.reset();
    dataLock_.reset();
    // Only a folder made by this run is removed, never one given with --data-dir. The error code
    // keeps a failed removal from throwing out of the destructor.
    if (ownsDataDir_) {
        std::error_code ec;
        fs::remove_all(dataDir_, ec);
    }
}

// Writes one event as one line. The time is rounded to milliseconds, 1.23456 to 1.235. `fields` is
// merged last, so an entry called frame, time or type would replace the one set here.
void Simulation::Emit(const std::string& type, const json& fields) {
    json line = {{"frame", frame_}, {"time", std::round(time() * 1000.0) / 1000.0}, {"type", type}};
    line.update(fields);
    // Texts from files (a damaged preference file quoted in a warning, a level's path) may hold bytes
    // that are not UTF-8: they are written as replacement characters, never refused.
    events_ << line.dump(-1, ' ', false, json::error_handler_t::replace) << "\n";
}

// The order matters: level file checked, data folder held, log sink in place, runtime made,
// listeners subscribed, preferences noted, and only then the game started. That way the events of
// start-up are captured as well. On false, `error` holds the reason.
bool Simulation::Start(std::string& error) {
    if (!options_.levelFile.empty()) {
        // A broken level is told here, before anything runs.
        const auto level = content::LoadLevelFile(options_.levelFile);
        if (!level.ok()) {
            error = level.DescribeErrors();
            return false;
        }
    }
    dataDir_ = options_.dataDir;
    if (dataDir_.empty()) {
        // A folder of this run's own: nobody else can be using it, so it needs no lock.
        dataDir_ = MakeTempDataDir();
        // Set only when the folder was really made, as it gives the destructor leave to delete it.
        ownsDataDir_ = !dataDir_.empty();
        if (dataDir_.empty()) {
            error = "no temporary data folder could be made; give one with --data-dir";
            return false;
        }
    } else {
        // Before the preferences are read: a game on the same folder would save over this run's progress,
        // or this run over the game's. The lock makes the folder too.
        dataLock_ = engine::InstanceLock::Take(dataDir_, error);
        if (!dataLock_)
            return false;
    }
    std::error_code ec;
    fs::create_directories(dataDir_, ec);

    engine::RuntimeOptions ro;
    ro.prefsDirectory = dataDir_;
    ro.prefsSaveMode = options_.prefsSaveMode;
    ro.consoleLog = false;  // standard output carries the events only
    if (options_.seed)
        ro.seed = *options_.seed;
    // The sink listens before the preferences are read, so a warning about a damaged file is an event.
    logSink_ = std::make_shared<EventLogSink>(*this);
    ro.logSinks.push_back(logSink_);
    runtime_ = std::make_unique<engine::Runtime>(ro);
    // The listeners from here on are in place before StartGame, so what start-up raises is not
    // missed.
    runtime_->Service<engine::Haptics>().played.Subscribe([this](const engine::HapticRequest& r) {
        Emit("haptic", json{{"preset", std::string(engine::HapticPresetName(r.preset))}});
    });
    game::SoundSystem::Played().Subscribe([this](const std::string& name) {
        Emit("sound", json{{"name", name}});
    });
    runtime_->Service<game::OlvaneSDK::TrackingSink>().reported.Subscribe(
        [this](const game::OlvaneSDK::Report& r) {
            Emit("report", json{{"call", r.call}, {"args", r.args}});
        });
    runtime_->scenes().sceneLoaded.Subscribe([this](engine::Scene& scene) {
        // A scene without a path is named by its name.
        Emit("scene", json{{"path", scene.path().empty() ? scene.name() : scene.path()}});
        // The runner's own look at the scene waits until the frame is over, so that the frame's time
        // is the game's (the frame-time benchmark measures it); nothing reads it in between.
        ++sceneLoads_;
        // The old pointers belong to the scene before this one, so they are dropped at once;
        // OnSceneLoaded fills them again for the new scene.
        level_ = {};
        loadedScene_ = &scene;
    });
    // The starting point for PollPreferences: values stored by earlier runs are not reported as
    // changes.
    prefs_ = runtime_->prefs().values();

    // Comes after the values were noted, so that the poll below reports a changed level number,
    // and before StartGame, which loads the stored level.
    if (options_.levelNumber)
        game::AppManager::SetLevel(*options_.levelNumber);
    PollPreferences();
    // The level file is loaded by its full path, whatever its name ends in.
    const std::string levelPath =
        options_.levelFile.empty() ? "" : fs::absolute(options_.levelFile).lexically_normal().string();
    content::GameSetupOptions setup;
    setup.assetsDir = options_.assetsDir;
    setup.extraLevelPath = levelPath;
    setup.dataDir = dataDir_;  // the level snapshot lives beside the preferences, as in the game
    // Any verdict but Solvable counts as not proved. The analysis of first moves is switched off
    // because only the verdict is read.
    setup.provesSolvable = [](const content::LevelData& board) {
        return solver::Solve(board, {.analyseFirstMoves = false}).verdict == solver::Verdict::Solvable;
    };
    if (!content::StartGame(*runtime_, setup)) {
        error = "the game could not start: the start-up scene did not load";
        return false;
    }
    StepFrame();  // the stored level loads at the end of this frame
    if (!levelPath.empty()) {
        // The reason given when no load failure is reported for this path but some other scene is
        // active all the same.
        std::string why = "another scene became active";
        // The handler refers to the locals `why` and `levelPath`, so its connection must not
        // outlive this block.
        const engine::ScopedConnection failed = runtime_->scenes().sceneLoadFailed.SubscribeScoped(
            [&why, &levelPath](const std::string& path, const std::string& reason) {
                if (path == levelPath)
                    why = reason;
            });
        runtime_->scenes().LoadScene(levelPath);
        StepFrame();
        // Whatever kept the file from loading, a run of the stored level instead is no success.
        const engine::Scene* active = runtime_->scenes().GetActiveScene();
        if (!active || active->path() != levelPath) {
            error = fmt::format("--level {}: the level could not be loaded: {}", options_.levelFile, why);
            return false;
        }
    }
    return true;
}

// Before Start has made the runtime there is nothing to save, and that counts as success.
// Otherwise the result is that of Flush, and `error` names the file.
bool Simulation::SavePreferences(std::string& error) {
    if (!runtime_)
        return true;
    engine::PreferenceStore& prefs = runtime_->prefs();
    if (prefs.Flush())
        return true;
    error = fmt::format("the preferences could not be saved to {} (the log events say why)",
                        prefs.file().string());
    return false;
}

// Once a write has failed the stream stays failed, so testing it between frames or commands is
// enough to notice a reader that has gone away.
bool Simulation::EventsLost(std::string& error) const {
    if (!events_.fail())
        return false;
    error = fmt::format("the events could not be written at frame {}", frame_);
    return true;
}

// Runs one frame of game time, then reports what it changed. The new scene must be looked at
// before PollUi, which reads the UI pointer found there. No limit is tested here: Advance and Run
// do that before they come to this point.
void Simulation::StepFrame() {
    OnSceneLoaded();  // a scene loaded between frames
    ++frame_;         // events raised during the step belong to this frame
    runtime_->Step(kFrameTime);
    OnSceneLoaded();
    PollPreferences();
    PollUi();
}

// Called from a signal handler, so it does nothing but store the number; Advance and Run act on it
// at their next check.
void Simulation::RequestStop(int signal) {
    gStopSignal = signal;
}

int Simulation::StopSignal() {
    return gStopSignal;
}

// One frame with the limits tested first, so none of it runs once a limit is reached. The signal
// is tested before the others, so a run that was told to stop says so even if its output is gone
// too. Callers tell a stop from a failure by StopSignal.
bool Simulation::Advance(std::string& error) {
    if (gStopSignal != 0) {
        error = fmt::format("stopped by signal {} at frame {}", int(gStopSignal), frame_);
        return false;
    }
    if (EventsLost(error))
        return false;
    if (time() >= options_.maxSeconds) {
        error = fmt::format("the run passed --max-seconds {}", options_.maxSeconds);
        return false;
    }
    StepFrame();
    return true;
}

// Zero seconds step no frame, and any longer time at least one. If a frame lasted 1/60 s, 2 s
// would make 120 frames, and 0.001 s would round to 0 and be raised to 1.
bool Simulation::StepSeconds(double seconds, std::string& error) {
    // Counted in doubles: a huge wait must run into --max-seconds, not wrap into no frames at all.
    const double capped = std::min(seconds, kMaxRunSeconds + 1.0);
    const auto frames =
        static_cast<long long>(capped > 0 ? std::max(1.0, std::round(capped / kFrameTime)) : 0.0);
    for (long long i = 0; i < frames; ++i) {
        if (!Advance(error))
            return false;
    }
    return true;
}

// The first object of the type in the scene, or null when it has none.
template <class T>
static T* FindIn(engine::Scene& scene) {
    std::vector<T*> found;
    scene.FindObjectsOfType(found, true);
    return found.empty() ? nullptr : found.front();
}

// Does its work once for each loaded scene: the pending pointer is cleared first, so the second
// call in StepFrame returns at once unless the step loaded another scene.
void Simulation::OnSceneLoaded() {
    if (!loadedScene_)
        return;
    engine::Scene& scene = *loadedScene_;
    loadedScene_ = nullptr;
    level_ = {};
    // A scene without a board leaves `level_` empty, and TapActor, EmitState and PollUi take that
    // as no level in play.
    level_.board = FindIn<game::controllers::MapController>(scene);
    if (!level_.board)
        return;
    level_.scene = &scene;
    level_.game = FindIn<game::controllers::GameController>(scene);
    level_.matcher = FindIn<game::CatAndBoxMatcher>(scene);
    level_.ui = FindIn<game::UIController>(scene);
    // The scene was built from this file, so it reads without fault; autoplay solves it.
    const fs::path file =
        fs::path(scene.path()).is_absolute() ? fs::path(scene.path()) : options_.assetsDir / scene.path();
    if (auto parsed = content::LoadLevelFile(file.string()); parsed.ok())
        level_.data = std::move(parsed.level);
    // Captured by value, so the handler keeps the controller of its own scene; `level_` is
    // replaced at the next load.
    game::controllers::GameController* game = level_.game;
    level_.board->onAllBoxesComplete.Subscribe([this, game] {
        Emit("complete", json{{"level", game ? game->level() : game::AppManager::Level()}});
    });
}

// Compares what the UI shows now with what it showed at the last look and emits an event for each
// difference. Without a UI it returns early and `ui_` stays, so the next level is compared with
// the last UI that was seen.
void Simulation::PollUi() {
    const game::UIController* ui = level_.ui;
    if (!ui)
        return;
    UiShown now;
    if (ui->successPanel) {
        now.success = ui->successPanel->gameObject()->activeInHierarchy();
        if (ui->successPanel->levelText)
            now.successText = ui->successPanel->levelText->text;
    }
    // A banner that is active but scaled down to nothing counts as hidden.
    if (ui->noPossibleMoveTransform)
        now.banner = ui->noPossibleMoveTransform->gameObject()->activeInHierarchy() &&
                     ui->noPossibleMoveTransform->localScale().x > 0;
    if (ui->tutorial && ui->tutorial->handTransform) {
        now.hand = ui->tutorial->gameObject()->activeInHierarchy();
        const engine::Vec3 p = ui->tutorial->handTransform->position();
        // Rounded before the comparison, so the hand's small moves raise no events: 100.2 and
        // 100.4 are both 100.
        now.handAt = {std::round(p.x), std::round(p.y)};
    }
    if (ui->levelText)
        now.label = ui->levelText->text;

    // A new text counts only while the panel is shown; a change on a hidden panel stays quiet
    // until the panel appears.
    if (now.success != ui_.success || (now.success && now.successText != ui_.successText)) {
        json panel = {{"element", "SuccessPanel"}, {"shown", now.success}};
        if (now.success)
            panel["text"] = now.successText;
        Emit("ui", panel);
    }
    if (now.banner != ui_.banner)
        Emit("ui", json{{"element", "NoPossibleMoveBanner"}, {"shown", now.banner}});
    // As with the panel, a move counts only while the hand is shown.
    if (now.hand != ui_.hand || (now.hand && now.handAt != ui_.handAt)) {
        json hand = {{"element", "TutorialHand"}, {"shown", now.hand}};
        if (now.hand)
            hand["at"] = json::array({std::round(double(now.handAt.x)), std::round(double(now.handAt.y))});
        Emit("ui", hand);
    }
    if (now.label != ui_.label)
        Emit("ui", json{{"element", "LevelLabel"}, {"text", now.label}});
    ui_ = now;
}

// Two passes are needed: the first finds new and changed keys, the second the keys that are gone,
// which are reported with a null value.
void Simulation::PollPreferences() {
    const auto& now = runtime_->prefs().values();
    for (const auto& [key, value] : now) {
        auto it = prefs_.find(key);
        if (it == prefs_.end() || it->second != value)
            Emit("prefs", json{{"key", key}, {"value", value}});
    }
    for (const auto& [key, value] : prefs_) {
        if (!now.contains(key))
            Emit("prefs", json{{"key", key}, {"value", nullptr}});
    }
    prefs_ = now;
}

// The click comes after the frame's polls, so what it changes in the preferences or the UI is
// reported at the end of the next frame. A script needs a "wait" or "frames" after its last tap to
// see that.
void Simulation::Tap(engine::Vec2 p) {
    // As a front end delivers a tap: the finger goes down in one frame, the UI click lands after it.
    runtime_->input().QueueFingerDown(p);
    StepFrame();
    runtime_->Service<engine::UiSystem>().Click(p);
}

void Simulation::EmitState() {
    json state;
    state["level"] = game::AppManager::Level();
    const engine::Scene* scene = runtime_->scenes().GetActiveScene();
    state["scene"] = scene ? (scene->path().empty() ? scene->name() : scene->path()) : "";
    state["board"] = nullptr;
    // Outside a level the board stays null. Inside one, the board's own level number stands beside
    // the entries BoardState gives, and is 0 when the scene has no GameController.
    if (level_.board) {
        state["board"] = {{"level", level_.game ? level_.game->level() : 0}};
        state["board"].update(BoardState(*level_.board, level_.matcher));
    }
    Emit("state", state);
}

// False means the point can't be seen, and then no frame has run.
bool Simulation::TapWorld(engine::Vec3 world) {
    const auto p = ScreenPointOf(world);
    if (!p)
        return false;
    Tap(*p);
    return true;
}

// Finds the actor by its cell at the moment of the tap, so a cat that has been sent or a box that
// has left the board gives a fault. True says that the tap was delivered, not that the game
// accepted it.
bool Simulation::TapActor(const ScriptCommand& c, std::string& fault) {
    const bool isCat = c.kind == ScriptCommand::Kind::TapCat;
    const content::CellRef cell{c.column, c.row};
    if (!level_.board) {
        fault = "no level is in play";
        return false;
    }
    std::optional<engine::Vec3> aim;
    if (isCat) {
        if (const game::Cat* cat = CatOnCell(*level_.board, cell))
            aim = AimPoint(*cat);
    } else if (const game::Box* box = BoxOnCell(*level_.board, cell)) {
        aim = AimPoint(*box);
    }
    if (!aim) {
        fault = isCat ? fmt::format("no free cat stands on column {}, row {}", c.column, c.row)
                      : fmt::format("no box covers column {}, row {}", c.column, c.row);
        return false;
    }
    if (!TapWorld(*aim)) {
        fault = fmt::format("the {} on column {}, row {} is not on the screen", isCat ? "cat" : "box",
                            c.column, c.row);
        return false;
    }
    return true;
}

// Taps the middle of the first object with this name: a control at x 100 with width 40 is hit at x
// 120. Other objects of the same name are not tried.
bool Simulation::ClickControl(const std::string& name) {
    for (engine::RectTransform* rect : runtime_->FindObjectsOfType<engine::RectTransform>()) {
        if (rect->gameObject()->name() != name)
            continue;
        const engine::Rect r = rect->worldRect();
        Tap({r.x + r.width / 2, r.y + r.height / 2});
        return true;
    }
    return false;
}

// Carries out one command. A command that can't be applied to the game as it stands gives
// kRunBadLine; a wait cut short gives kRunStopped after a signal and kRunFailed otherwise. In each
// case `fault` says why.
RunStatus Simulation::RunOne(const ScriptCommand& c, std::string& fault) {
    using Kind = ScriptCommand::Kind;
    switch (c.kind) {
        case Kind::TapCat:
        case Kind::TapBox:
            return TapActor(c, fault) ? kRunOk : kRunBadLine;
        case Kind::TapScreen: {
            const auto& screen = runtime_->Service<engine::Screen>();
            // Positions count from 0, so on a screen 1080 wide 1079 is the last one allowed. The
            // parser has already refused negative ones.
            if (c.x >= screen.width() || c.y >= screen.height()) {
                fault = fmt::format("({}, {}) lies outside the {} x {} screen", c.x, c.y, screen.width(),
                                    screen.height());
                return kRunBadLine;
            }
            Tap({c.x, c.y});
            return kRunOk;
        }
        case Kind::Key:
            // Modifiers go down before the key, so the game sees them held in the frame of the
            // press. They come up only after that frame, and the second frame takes in the release
            // before the next command.
            for (engine::Key k : c.held)
                runtime_->input().QueueKeyDown(k);
            runtime_->input().QueueKeyPress(c.key);
            StepFrame();
            for (engine::Key k : c.held)
                runtime_->input().QueueKeyUp(k);
            StepFrame();
            return kRunOk;
        case Kind::Wait:
            return StepSeconds(c.seconds, fault) ? kRunOk : StopSignal() ? kRunStopped : kRunFailed;
        case Kind::Frames:
            for (int i = 0; i < c.frames; ++i) {
                if (!Advance(fault))
                    return StopSignal() ? kRunStopped : kRunFailed;
            }
            return kRunOk;
        case Kind::Click:
            if (ClickControl(c.name))
                return kRunOk;
            fault = fmt::format("no UI control named {} is shown", c.name);
            return kRunBadLine;
        // The ad events are raised directly and no frame runs, so changes they make show in the
        // polls of a later frame.
        case Kind::AdStart:
            game::OlvaneSDKBehaviour::OnAdStart().Invoke();
            return kRunOk;
        case Kind::AdStop:
            game::OlvaneSDKBehaviour::OnAdStop().Invoke();
            return kRunOk;
        case Kind::State:
            EmitState();
            return kRunOk;
    }
    return kRunOk;
}

// Runs the commands in order and stops at the first that fails. The limits are tested here as well
// as in Advance, because taps, clicks and keys step their frames without it; otherwise a long
// script of taps would never meet --max-seconds or a signal.
RunStatus Simulation::Run(const std::vector<ScriptCommand>& commands, std::string& error) {
    for (const ScriptCommand& c : commands) {
        if (StopSignal()) {
            error = fmt::format("line {}: stopped by signal {} at frame {}", c.line, StopSignal(), frame_);
            return kRunStopped;
        }
        if (std::string lost; EventsLost(lost)) {
            error = fmt::format("line {}: {}", c.line, lost);
            return kRunFailed;
        }
        if (time() >= options_.maxSeconds) {
            error = fmt::format("line {}: the run passed --max-seconds {}", c.line, options_.maxSeconds);
            return kRunFailed;
        }
        std::string fault;
        const RunStatus status = RunOne(c, fault);
        if (status != kRunOk) {
            error = fmt::format("line {}: {}: {}", c.line, c.text, fault);
            return status;
        }
    }
    // An empty list ends here at once, which is how --autoplay runs without a script.
    return kRunOk;
}

}  // namespace sim
