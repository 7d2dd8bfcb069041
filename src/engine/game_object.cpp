// Scene objects.
#include "engine/game_object.hpp"

#include "engine/object_store.hpp"
#include "engine/scene.hpp"

namespace engine {

// Ties a scene object to its store: a new active flag or component is recorded first, then the
// store is told to refresh what depends on it. Without a store, only the record changes.
GameObject::GameObject(ObjectStore* store, std::string name)
    : store_(store), name_(std::move(name)), transform_(this) {}

GameObject::~GameObject() = default;

Scene* GameObject::scene() const {
    // Null when the store is some other kind than a scene.
    return dynamic_cast<Scene*>(store_);
}

bool GameObject::activeInHierarchy() const {
    // Starts at the object itself, so one inactive ancestor is enough for false.
    for (const Transform* t = &transform_; t; t = t->parent()) {
        if (!t->gameObject()->activeSelf_)
            return false;
    }
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active)
        return;
    activeSelf_ = active;
    if (store_)
        store_->RefreshActivation(this);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // Owner and list entry come before the refresh, which may run Awake at once.
    raw->owner_ = this;
    components_.push_back(std::move(component));
    if (store_)
        store_->RefreshComponent(raw);
}

void GameObject::OnParentChanged() {
    if (store_)
        store_->RefreshActivation(this);
}

}  // namespace engine
