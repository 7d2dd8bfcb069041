// Scene loading.
#include "engine/scene_manager.hpp"

#include "engine/log.hpp"
#include "engine/runtime.hpp"

namespace engine {

// The folders go first, so a dot in a folder name is not taken for the start of an extension:
// "v1.2/boss" becomes "boss", not "v1". Only the last extension is cut, so "a/b.tar.gz" gives
// "b.tar".
std::string SceneNameFromPath(const std::string& path) {
    std::string name = path;
    if (auto slash = name.find_last_of('/'); slash != std::string::npos)
        name.erase(0, slash + 1);
    if (auto dot = name.find_last_of('.'); dot != std::string::npos)
        name.resize(dot);
    return name;
}

SceneManager::SceneManager(Runtime& runtime)
    : runtime_(runtime), persistent_(std::make_unique<Scene>(&runtime, "DontDestroyOnLoad", "")) {
    persistent_->SetLive(true);
}

SceneManager::~SceneManager() {
    UnloadAll();
}

// active_ still points to the scene while its objects are destroyed. The persistent scene is
// emptied but not released, so persistentScene() stays valid afterwards.
void SceneManager::UnloadAll() {
    if (active_)
        active_->DestroyAll();
    active_.reset();
    if (persistent_)
        persistent_->DestroyAll();
}

void SceneManager::Register(const std::string& name, const std::string& path, SceneBuilder builder) {
    byName_[name] = Entry{name, path, std::move(builder)};
    pathToName_[path] = name;
}

void SceneManager::SetPathResolver(std::function<std::optional<SceneBuilder>(const std::string&)> resolver) {
    resolver_ = std::move(resolver);
}

void SceneManager::SetPathPreparer(std::function<void(const std::string&)> preparer) {
    preparer_ = std::move(preparer);
}

void SceneManager::Prepare(const std::string& nameOrPath) {
    if (!preparer_)
        return;
    const Entry* e = FindEntry(nameOrPath);
    // An unknown request is passed on as it stands, since it may be a path that the resolver can
    // load later.
    preparer_(e ? e->path : nameOrPath);
}

const SceneManager::Entry* SceneManager::FindEntry(const std::string& nameOrPath) const {
    if (auto it = byName_.find(nameOrPath); it != byName_.end())
        return &it->second;
    // at() cannot throw here: a path is stored only together with its name's entry, and nothing
    // removes entries.
    if (auto it = pathToName_.find(nameOrPath); it != pathToName_.end())
        return &byName_.at(it->second);
    return nullptr;
}

void SceneManager::LoadScene(const std::string& nameOrPath) {
    pending_ = nameOrPath;
}

void SceneManager::ProcessPendingLoad() {
    if (!pending_)
        return;
    std::string request = std::move(*pending_);
    // Emptied before the load runs, so a LoadScene call made by a builder or an event handler is
    // kept for the next call instead of being wiped.
    pending_.reset();
    LoadSceneNow(request);
}

bool SceneManager::LoadSceneNow(const std::string& nameOrPath) {
    std::string name, path;
    SceneBuilder builder;
    if (const Entry* e = FindEntry(nameOrPath)) {
        // Copies, not references: a builder that registers this name again while it runs would
        // otherwise replace the very function being called.
        name = e->name;
        path = e->path;
        builder = e->builder;
    } else if (resolver_) {
        if (auto b = resolver_(nameOrPath)) {
            builder = std::move(*b);
            path = nameOrPath;
            name = SceneNameFromPath(nameOrPath);
        }
    }
    // Covers an unknown name, a resolver that returned nothing and an entry registered with an
    // empty function.
    if (!builder) {
        const std::string why = "no scene is known by that name or path";
        log::Error("Scene '" + nameOrPath + "' could not be loaded: " + why + ".");
        sceneLoadFailed.Invoke(nameOrPath, why);
        return false;
    }

    auto scene = std::make_unique<Scene>(&runtime_, name, path);
    std::string error;
    bool ok = false;
    {
        // The builder wires objects up before anything of them runs.
        scene->Suspend();
        ok = builder(*scene, error);
        scene->Resume();
    }
    if (!ok) {
        if (error.empty())
            error = "the scene builder failed";
        log::Error("Scene '" + nameOrPath + "' could not be loaded: " + error);
        sceneLoadFailed.Invoke(nameOrPath, error);
        return false;
    }
    // Later requests may refer to the scene by its name. Level files in different folders can share
    // one; the first scene loaded keeps it, and the others are loaded by path.
    if (!byName_.contains(name)) {
        // Reached only after a successful build, so a failed path is not remembered. After
        // "a/x.json", a load of "b/x.json" adds nothing and goes through the resolver each time.
        byName_[name] = Entry{name, path, builder};
        pathToName_[path] = name;
    }

    if (active_)
        active_->DestroyAll();  // everything not kept alive across loads
    active_.reset();
    active_ = std::move(scene);
    // Set live only once active_ holds it, so objects that start running here find their own scene
    // through GetActiveScene.
    active_->SetLive(true);
    sceneLoaded.Invoke(*active_);
    return true;
}

void SceneManager::DontDestroyOnLoad(GameObject* object) {
    if (!object)
        return;
    // Stores hand over whole trees, so a child is kept alive by moving its topmost ancestor with
    // everything below it.
    GameObject* root = object;
    while (root->transform()->parent())
        root = root->transform()->parent()->gameObject();
    ObjectStore* from = root->store();
    if (!from || from == persistent_.get())
        return;
    from->TransferRoot(root, *persistent_);
}

}  // namespace engine
