// Object ownership, activation and destruction.
#include "engine/object_store.hpp"

#include <algorithm>

#include "engine/log.hpp"
#include "engine/runtime.hpp"

namespace engine {

// Objects are owned by objects_, while roots_ holds plain pointers to the top-level ones.
// Refreshes walk the hierarchy down to RefreshComponent, which compares a component's recorded
// state with the wanted one and runs just the hooks for the difference, so refreshing twice does
// no harm. Destruction collects a subtree, runs its hooks in two passes and frees it last.
// Instantiate builds a copy while the target is suspended and refreshes it once its references are
// in place.
ObjectStore::ObjectStore(Runtime* runtime, bool live) : runtime_(runtime), live_(live) {}

ObjectStore::~ObjectStore() {
    DestroyAll();
}

void ObjectStore::DestroyAll() {
    // Tear down root by root so every component sees OnDisable and OnDestroy.
    while (!roots_.empty())
        DestroyNow(roots_.back());
    objects_.clear();
}

GameObject* ObjectStore::CreateObject(std::string name, Transform* parent) {
    auto obj = std::make_unique<GameObject>(this, std::move(name));
    GameObject* raw = obj.get();
    objects_.push_back(std::move(obj));
    // A parent that belongs to another store is ignored, and the object becomes a root here.
    if (parent && parent->gameObject()->store() == this) {
        raw->transform_.parent_ = parent;
        parent->children_.push_back(&raw->transform_);
    } else {
        roots_.push_back(raw);
    }
    return raw;
}

void ObjectStore::Resume() {
    // Suspensions nest: two Suspend calls need two Resume calls. No hook runs here, so the caller
    // has to refresh afterwards.
    if (suspend_ > 0)
        --suspend_;
}

void ObjectStore::RefreshComponent(Component* c) {
    GameObject* obj = c->owner_;
    const bool objectLive = live() && !obj->destroyRequested_ && obj->activeInHierarchy();
    // Awake runs once at most, and does not wait for the component to be enabled. The flag is set
    // before the call so that a nested refresh cannot repeat it.
    if (objectLive && !c->awoken_ && !c->destroyed_) {
        c->awoken_ = true;
        c->Awake();
    }
    // Worked out after Awake, which may itself have disabled the component or deactivated the
    // object.
    const bool shouldBeLive =
        live() && !c->destroyed_ && c->enabled_ && obj->activeInHierarchy() && !obj->destroyRequested_;
    if (shouldBeLive && !c->live_) {
        c->live_ = true;
        c->OnEnable();
    } else if (!shouldBeLive && c->live_) {
        c->live_ = false;
        c->OnDisable();
    }
    // Routines stop when the object is inactive; disabling just the component leaves them running.
    if (!obj->activeInHierarchy() && runtime_)
        runtime_->routines().StopOwnedBy(c);
}

void ObjectStore::RefreshActivation(GameObject* object) {
    if (!live())
        return;
    // Components may add components or objects from their hooks: walk by index and snapshot children.
    for (std::size_t i = 0; i < object->components_.size(); ++i) {
        RefreshComponent(object->components_[i].get());
    }
    const auto children = object->transform_.children();
    for (Transform* child : children)
        RefreshActivation(child->gameObject());
}

void ObjectStore::RefreshAll() {
    if (!live())
        return;
    // A copy, because hooks may add or remove roots during the walk.
    const auto roots = roots_;
    for (GameObject* r : roots)
        RefreshActivation(r);
}

void ObjectStore::SetLive(bool live) {
    live_ = live;
    RefreshAll();
}

void ObjectStore::Collect(GameObject* object, std::vector<GameObject*>& out) const {
    out.push_back(object);
    for (Transform* child : object->transform_.children())
        Collect(child->gameObject(), out);
}

void ObjectStore::DestroyNow(GameObject* object) {
    std::vector<GameObject*> doomed;
    Collect(object, doomed);
    // The whole subtree is marked before any hook runs, so a refresh made from a hook cannot
    // enable part of it again.
    for (GameObject* o : doomed)
        o->destroyRequested_ = true;
    // OnDisable for everything that was live, then OnDestroy, children after parents.
    for (GameObject* o : doomed) {
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (c->live_) {
                c->live_ = false;
                c->OnDisable();
            }
        }
    }
    // A separate pass, so each OnDisable above runs before the first OnDestroy of this subtree.
    for (GameObject* o : doomed) {
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (!c->destroyed_) {
                c->destroyed_ = true;
                // A component that never had Awake gets no OnDestroy either.
                if (c->awoken_)
                    c->OnDestroy();
            }
            if (runtime_)
                runtime_->routines().StopOwnedBy(c);
        }
        if (runtime_)
            runtime_->tweens().KillOwnedBy(o);
    }
    // Unlinked before the objects are freed; otherwise the parent or roots_ would keep a dangling
    // pointer.
    if (object->transform_.parent_) {
        object->transform_.DetachFromParent();
    } else {
        RemoveRoot(object);
    }
    // The doomed objects leave the creation-ordered list as one erase_if would take them out, but the
    // scan starts at the earliest of them, found from the back: objects are usually destroyed about as
    // recently as they were made, so destroying a whole scene root by root stays linear.
    std::size_t leaving = 0;
    for (GameObject* o : doomed) {
        if (o->store_ == this) {  // only this store's objects are in its list
            o->leaving_ = true;
            ++leaving;
        }
    }
    auto first = objects_.end();
    // For A B C D E with C and E leaving, the scan steps over E, D and C and stops there, so A and
    // B are not visited.
    for (std::size_t left = leaving; left > 0 && first != objects_.begin();) {
        if ((*--first)->leaving_)
            --left;
    }
    objects_.erase(std::remove_if(first, objects_.end(), [](const auto& p) { return p->leaving_; }),
                   objects_.end());
}

void ObjectStore::DestroyRequested() {
    // Gathered first, because DestroyNow erases from objects_ and would break the loop over it.
    std::vector<GameObject*> tops;
    for (const auto& o : objects_) {
        if (!o->destroyRequested_)
            continue;
        const Transform* p = o->transform_.parent_;
        // When a parent and its child are both requested, only the parent is listed; DestroyNow
        // takes the child along, and a second call would use a freed object.
        if (!p || !p->gameObject()->destroyRequested_)
            tops.push_back(o.get());
    }
    for (GameObject* o : tops)
        DestroyNow(o);
}

void ObjectStore::TransferRoot(GameObject* root, ObjectStore& target) {
    if (&target == this)
        return;
    if (root->transform_.parent_)
        root->transform_.SetParent(nullptr, true);
    std::vector<GameObject*> moving;
    Collect(root, moving);
    RemoveRoot(root);
    for (GameObject* o : moving) {
        auto it = std::find_if(objects_.begin(), objects_.end(),
                               [&](const std::unique_ptr<GameObject>& p) { return p.get() == o; });
        if (it == objects_.end())
            continue;
        o->store_ = &target;
        // Only ownership moves. The object keeps its address, so pointers to it and to its
        // transform stay valid.
        target.objects_.push_back(std::move(*it));
        objects_.erase(it);
    }
    target.roots_.push_back(root);
}

int ObjectStore::RootIndex(const GameObject* object) const {
    auto it = std::find(roots_.begin(), roots_.end(), object);
    // An object that is not a root also gives 0, the same as the first root.
    return it == roots_.end() ? 0 : static_cast<int>(it - roots_.begin());
}

void ObjectStore::SetRootIndex(GameObject* object, int index) {
    std::erase(roots_, object);
    // Clamped after the removal: in A B C, moving A to index 2 gives B C A, and index 9 gives the
    // same.
    index = std::clamp(index, 0, static_cast<int>(roots_.size()));
    roots_.insert(roots_.begin() + index, object);
}

void ObjectStore::AddRoot(GameObject* object) {
    if (std::find(roots_.begin(), roots_.end(), object) == roots_.end())
        roots_.push_back(object);
}

void ObjectStore::RemoveRoot(GameObject* object) {
    if (!roots_.empty() && roots_.back() == object) {
        roots_.pop_back();  // the last root, as when a whole scene goes
    } else {
        std::erase(roots_, object);
    }
}

Template::Template(std::string name) : ObjectStore(nullptr, false) {
    root_ = CreateObject(std::move(name));
}

namespace {

GameObject* CopyHierarchy(const GameObject* original, ObjectStore& target, Transform* parent, CloneMap& map,
                          std::vector<GameObject*>& copies) {
    GameObject* copy = target.CreateObject(original->name(), parent);
    copy->SetTag(original->tag());
    copy->SetLayer(original->layer());
    copy->SetActive(original->activeSelf());
    const Transform* t = original->transform();
    copy->transform()->SetLocalPosition(t->localPosition());
    copy->transform()->SetLocalRotation(t->localRotation());
    copy->transform()->SetLocalScale(t->localScale());
    // Object and transform are mapped separately, since a component may refer to either.
    map.Add(original, copy);
    map.Add(t, copy->transform());
    copies.push_back(copy);
    for (const auto& c : original->components()) {
        std::unique_ptr<Component> cc = c->CloneComponent();
        if (!cc) {
            // A skipped component gets no map entry; the rest of the object is still copied.
            log::Error("Instantiate: a component of '" + original->name() + "' cannot be copied; skipped.");
            continue;
        }
        map.Add(c.get(), cc.get());
        copy->AddComponent(std::move(cc));
    }
    for (Transform* child : t->children()) {
        CopyHierarchy(child->gameObject(), target, copy->transform(), map, copies);
    }
    return copy;
}

}  // namespace

GameObject* Instantiate(const GameObject* original, ObjectStore& target, Transform* parent) {
    CloneMap map;
    std::vector<GameObject*> copies;
    GameObject* root;
    {
        target.Suspend();
        root = CopyHierarchy(original, target, parent, map, copies);
        // Remapping waits for the full hierarchy, because a component may refer to an object
        // copied after it.
        for (GameObject* o : copies) {
            for (const auto& c : o->components())
                c->RemapReferences(map);
        }
        target.Resume();
    }
    // Must follow Resume, as a suspended store ignores the refresh. If an outer suspension is
    // still in force, the hooks wait for a later refresh.
    target.RefreshActivation(root);
    return root;
}

}  // namespace engine
