// Base of every behaviour attached to a scene object. The runtime calls a component's lifecycle hooks
// in a fixed order:
//   Awake      once, when its object first becomes active in a live scene (after the scene or the
//              instantiated template is complete, so references set at build time are in place);
//   OnEnable   after Awake, and whenever the component becomes active and enabled again;
//   Start      once, before its first Update;
//   Update     every frame while active and enabled;
//   LateUpdate every frame after tweens have advanced;
//   OnDisable  when it stops being active and enabled (also just before it is destroyed);
//   OnDestroy  once, when its object is destroyed.
#pragma once

#include <memory>
#include <unordered_map>

#include "engine/routine.hpp"

namespace engine {

class GameObject;
class Transform;
class Runtime;
class ObjectStore;

/// Maps the objects and components of a template to those of its copy while it is instantiated.
class CloneMap {
public:
    void Add(const void* original, void* copy) { map_[original] = copy; }
    /// The copy of `original` if it belongs to the copied hierarchy, else `original` itself.
    template <class T>
    T* Remap(T* original) const {
        auto it = map_.find(original);
        return it == map_.end() ? original : static_cast<T*>(it->second);
    }

private:
    std::unordered_map<const void*, void*> map_;
};

class Component {
public:
    Component() = default;
    virtual ~Component() = default;

    GameObject* gameObject() const { return owner_; }
    Transform* transform() const;
    Runtime& runtime() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    /// Enabled, and its object active in the hierarchy of a live scene.
    bool IsActiveAndEnabled() const;

    /// Starts a routine owned by this component; it runs until its first wait at once. The routine
    /// ends when it returns, when its object is deactivated or when the component is destroyed.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    /// A copy for instantiating a template; null for components that cannot be copied.
    virtual std::unique_ptr<Component> CloneComponent() const { return nullptr; }
    /// Called on a fresh copy so it can point at the copies of objects of its own template.
    virtual void RemapReferences(const CloneMap&) {}

protected:
    Component(const Component& other) : enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class ObjectStore;
    friend class Runtime;

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;  ///< OnEnable called and not yet followed by OnDisable
    bool started_ = false;
    bool destroyed_ = false;
};

/// Gives a component a copy for template instantiation: `class PathLine : public Cloneable<PathLine>`.
template <class Derived, class Base = Component>
class Cloneable : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> CloneComponent() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }

protected:
    Cloneable() = default;
    Cloneable(const Cloneable&) = default;
};

}  // namespace engine
