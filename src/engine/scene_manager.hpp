// Loads scenes by name or by path. A load asked for during a frame takes effect at the end of that
// frame: the new scene is built first (its objects don't run yet), then the old scene is destroyed except
// for the objects kept alive across loads, and the new scene comes to life. A scene that cannot be built
// is reported and the current scene stays.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/event.hpp"
#include "engine/scene.hpp"

namespace engine {

class Runtime;

/// Fills a new scene with its objects; returns false with a message when the scene cannot be made.
using SceneBuilder = std::function<bool(Scene& scene, std::string& error)>;

class SceneManager {
public:
    explicit SceneManager(Runtime& runtime);
    ~SceneManager();

    /// Registers a scene under a name and a path.
    void Register(const std::string& name, const std::string& path, SceneBuilder builder);
    /// Supplies builders for paths that were not registered (e.g. level files).
    void SetPathResolver(std::function<std::optional<SceneBuilder>(const std::string& path)> resolver);
    /// Supplies a way to get a path's scene ready ahead of its load (reading its file on another thread,
    /// say), so that the frame of the load has less to do.
    void SetPathPreparer(std::function<void(const std::string& path)> preparer);
    /// Says that this scene will probably be loaded soon; a hint, which may be ignored.
    void Prepare(const std::string& nameOrPath);

    /// Asks for a load at the end of the frame; the last request of a frame wins.
    void LoadScene(const std::string& nameOrPath);
    /// Loads at once; used at start-up and by tools outside the frame loop. Returns false on failure.
    bool LoadSceneNow(const std::string& nameOrPath);
    /// Called by the runtime at the end of a frame.
    void ProcessPendingLoad();

    /// The loaded scene; null before the first load.
    Scene* GetActiveScene() const { return active_.get(); }
    /// Holds the objects kept alive across loads.
    Scene& persistentScene() { return *persistent_; }
    /// Keeps a root object (and its children) alive across scene loads.
    void DontDestroyOnLoad(GameObject* object);

    /// Raised after a scene has come to life.
    Event<Scene&> sceneLoaded;
    /// Raised when a scene could not be loaded: the name or path asked for, and the reason.
    Event<const std::string&, const std::string&> sceneLoadFailed;

    /// Destroys every scene; used when the runtime shuts down.
    void UnloadAll();

private:
    struct Entry {
        std::string name;
        std::string path;
        SceneBuilder builder;
    };
    const Entry* FindEntry(const std::string& nameOrPath) const;

    Runtime& runtime_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> active_;
    std::map<std::string, Entry> byName_;
    std::map<std::string, std::string> pathToName_;
    std::function<std::optional<SceneBuilder>(const std::string&)> resolver_;
    std::function<void(const std::string&)> preparer_;
    std::optional<std::string> pending_;
};

/// The scene name for a path: the file name without folders and extension.
std::string SceneNameFromPath(const std::string& path);

}  // namespace engine
