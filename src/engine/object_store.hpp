// Owner of scene objects: a scene, or a template that is never run. It keeps objects in creation order
// and root objects in sibling order, runs the lifecycle hooks when objects become active in a live store,
// and destroys objects with their children.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/game_object.hpp"

namespace engine {

class Runtime;

class ObjectStore {
public:
    ObjectStore(Runtime* runtime, bool live);
    virtual ~ObjectStore();
    ObjectStore(const ObjectStore&) = delete;
    ObjectStore& operator=(const ObjectStore&) = delete;

    Runtime* runtime() const { return runtime_; }
    /// A live store runs its objects' lifecycle hooks; a template's store never does.
    bool live() const { return live_ && suspend_ == 0; }

    /// Creates an active object, as a root or under `parent`.
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);

    /// Every object, in creation order.
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    /// Root objects in sibling order.
    const std::vector<GameObject*>& roots() const { return roots_; }

    template <class T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive) const {
        for (const auto& o : objects_) {
            if (o->isDestroyed())
                continue;
            if (!includeInactive && !o->activeInHierarchy())
                continue;
            for (T* t : o->GetComponents<T>())
                out.push_back(t);
        }
    }

    /// Runs Awake, OnEnable and OnDisable as needed for an object and its descendants after their
    /// effective active state may have changed.
    void RefreshActivation(GameObject* object);
    /// Same for every root object; used when a store becomes live.
    void RefreshAll();
    /// Makes the store live (or not) and refreshes every object.
    void SetLive(bool live);

    /// Keeps lifecycle hooks from running while a hierarchy is put together; see SuspendGuard.
    void Suspend() { ++suspend_; }
    void Resume();

    /// Destroys an object and its descendants now: OnDisable, OnDestroy, then removal.
    void DestroyNow(GameObject* object);
    /// Destroys every object of the store now.
    void DestroyAll();
    /// Destroys every object whose destruction was requested.
    void DestroyRequested();
    /// Moves a root object and its descendants into another store.
    void TransferRoot(GameObject* root, ObjectStore& target);

    // Used by Transform for the order of root objects.
    int RootIndex(const GameObject* object) const;
    void SetRootIndex(GameObject* object, int index);
    void AddRoot(GameObject* object);
    void RemoveRoot(GameObject* object);

    /// Called on every component of a live store when it leaves the store's life; see Runtime.
    void RefreshComponent(Component* component);

private:
    void Collect(GameObject* object, std::vector<GameObject*>& out) const;

    Runtime* runtime_;
    bool live_;
    int suspend_ = 0;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
};

/// Suspends a store's lifecycle hooks for a scope, then refreshes the given object (or the whole store).
class SuspendGuard {
public:
    explicit SuspendGuard(ObjectStore& store, GameObject* refreshAfter = nullptr)
        : store_(store), refresh_(refreshAfter) {
        store_.Suspend();
    }
    ~SuspendGuard() {
        store_.Resume();
        if (refresh_) {
            store_.RefreshActivation(refresh_);
        } else {
            store_.RefreshAll();
        }
    }
    SuspendGuard(const SuspendGuard&) = delete;
    SuspendGuard& operator=(const SuspendGuard&) = delete;

private:
    ObjectStore& store_;
    GameObject* refresh_;
};

/// A hierarchy kept only to be copied (a prefab): its objects never run.
class Template : public ObjectStore {
public:
    explicit Template(std::string name = "Template");
    GameObject* root() const { return root_; }

private:
    GameObject* root_;
};

/// Copies `original` and its descendants into `target` under `parent` (local placement kept). The
/// copies' components are remapped to point at each other, then woken if the target is live.
GameObject* Instantiate(const GameObject* original, ObjectStore& target, Transform* parent = nullptr);

}  // namespace engine
