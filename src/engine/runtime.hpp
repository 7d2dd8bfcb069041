// The runtime: one world of the game with its scenes, time, input, routines, tweens, log, preferences
// and random source, driven frame by frame through Step(dt).
//
// The order of a frame is fixed:
//   1. time advances by dt (scaled by the time scale for the game clock);
//   2. input queued since the last frame is applied; finger-down events are raised;
//   3. Start runs for components that have not started yet;
//   4. Update runs on every active and enabled component (objects kept alive across loads first, then
//      the active scene, each in creation order);
//   5. routines waiting for seconds or the next frame resume;
//   6. tweens advance;
//   7. LateUpdate runs;
//   8. routines waiting for the end of the frame resume;
//   9. objects marked for destruction are destroyed;
//  10. a scene load asked for during the frame takes effect.
// Services (audio, UI...) hook in through onFrameBegin (after 1) and onFrameEnd (after 10). What the
// preference writer thread reports is logged at the start of each frame.
//
// The game's static fronts keep their state per runtime (see RuntimeLocal), so a new runtime is a clean
// world; the most recently made runtime that is still alive is the current one.
#pragma once

#include <any>
#include <filesystem>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/input.hpp"
#include "engine/log.hpp"
#include "engine/preference_store.hpp"
#include "engine/random.hpp"
#include "engine/routine.hpp"
#include "engine/scene_manager.hpp"
#include "engine/time.hpp"
#include "engine/tween.hpp"

namespace engine {

struct RuntimeOptions {
    /// Folder of the preference file; empty keeps preferences in memory only.
    std::filesystem::path prefsDirectory;
    /// Write log lines to the console as well.
    bool consoleLog = true;
    std::uint64_t seed = 0x5eedcafeULL;
    /// Sinks attached before anything is logged, so they also hear what reading the preferences says.
    std::vector<std::shared_ptr<LogSink>> logSinks;
    /// How the preference store writes: on its own thread, or inside Save() where there are no threads.
    PreferenceStore::SaveMode prefsSaveMode = SnapshotWriter::kDefaultMode;
};

/// Stages of a frame, for code that must know where it runs.
enum class FramePhase {
    Idle,
    Input,
    Start,
    Update,
    Routines,
    Tweens,
    LateUpdate,
    EndOfFrame,
    Cleanup,
    SceneLoad
};

class Runtime {
public:
    explicit Runtime(RuntimeOptions options = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    /// The most recently made runtime that is still alive, or null.
    static Runtime* Current();

    Time& time() { return time_; }
    Input& input() { return input_; }
    Log& log() { return log_; }
    Random& random() { return random_; }
    PreferenceStore& prefs() { return *prefs_; }
    TweenManager& tweens() { return tweens_; }
    RoutineScheduler& routines() { return routines_; }
    SceneManager& scenes() { return *scenes_; }
    FramePhase phase() const { return phase_; }

    /// Runs one frame of `dt` seconds.
    void Step(float dt);
    /// Runs frames of `dt` until `seconds` have passed (at least one frame).
    void StepFor(float seconds, float dt = 1.0f / 60.0f);

    /// Marks an object (and its children) for destruction at the end of the frame.
    void Destroy(GameObject* object);
    void DontDestroyOnLoad(GameObject* object) { scenes_->DontDestroyOnLoad(object); }

    /// Every component of type T in the active scene and among the objects kept alive across loads.
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        if (Scene* s = scenes_->GetActiveScene())
            s->FindObjectsOfType(out, includeInactive);
        scenes_->persistentScene().FindObjectsOfType(out, includeInactive);
        return out;
    }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        auto all = FindObjectsOfType<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }

    /// Creates an object in the active scene (or among the kept-alive objects before any scene).
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);

    /// A per-runtime service of type T (audio, UI, haptics...), made on first use unless set before. A
    /// service that can be made from a Runtime& is given this runtime.
    template <class T>
    T& Service() {
        auto it = services_.find(std::type_index(typeid(T)));
        if (it == services_.end()) {
            std::shared_ptr<T> made;
            if constexpr (std::is_constructible_v<T, Runtime&>) {
                made = std::make_shared<T>(*this);
            } else {
                made = std::make_shared<T>();
            }
            it = services_.emplace(std::type_index(typeid(T)), std::move(made)).first;
        }
        return *std::static_pointer_cast<T>(it->second);
    }
    template <class T>
    T* FindService() const {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : std::static_pointer_cast<T>(it->second).get();
    }
    template <class T>
    void SetService(std::shared_ptr<T> service) {
        services_[std::type_index(typeid(T))] = std::move(service);
    }

    /// Raised at the start of every frame, right after time has advanced (before input).
    Event<> onFrameBegin;
    /// Raised at the very end of every frame, after a pending scene load.
    Event<> onFrameEnd;

    /// Storage for RuntimeLocal.
    template <class T>
    T& Local(const void* key) {
        auto it = locals_.find(key);
        if (it == locals_.end())
            it = locals_.emplace(key, std::make_shared<T>()).first;
        return *std::static_pointer_cast<T>(it->second);
    }

    /// The log sink writing to the console, if any.
    const std::shared_ptr<ConsoleLogSink>& consoleSink() const { return console_; }

private:
    void ForEachStore(const std::function<void(ObjectStore&)>& fn);
    void CallStart();
    void CallUpdate(bool late);

    Runtime* previous_;
    Time time_;
    Input input_;
    Log log_;
    std::shared_ptr<ConsoleLogSink> console_;
    Random random_;
    std::unique_ptr<PreferenceStore> prefs_;
    RoutineScheduler routines_;
    TweenManager tweens_;
    std::unordered_map<const void*, std::shared_ptr<void>> locals_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
    std::unique_ptr<SceneManager> scenes_;
    FramePhase phase_ = FramePhase::Idle;
};

/// A value of a static front kept per runtime: `static engine::RuntimeLocal<Foo*> instance;`. Without
/// a runtime it falls back to one process-wide value.
template <class T>
class RuntimeLocal {
public:
    T& get() {
        if (Runtime* rt = Runtime::Current())
            return rt->Local<T>(this);
        return fallback_;
    }
    T& operator*() { return get(); }
    T* operator->() { return &get(); }

private:
    T fallback_{};
};

}  // namespace engine
