// Component basics: enabling, routines, access to the runtime.
#include "engine/component.hpp"

#include <cassert>

#include "engine/game_object.hpp"
#include "engine/object_store.hpp"
#include "engine/runtime.hpp"

namespace engine {

// Connects a component to its owner's store and the runtime: a changed enabled flag goes to the
// store to act on, and routines start with the component as their owner, so they can be stopped
// together.
Transform* Component::transform() const {
    return owner_ ? owner_->transform() : nullptr;
}

Runtime& Component::runtime() const {
    // A component without an owner or store, or whose store has no runtime, falls back to the
    // current one.
    Runtime* rt = owner_ && owner_->store() ? owner_->store()->runtime() : nullptr;
    if (!rt)
        rt = Runtime::Current();
    assert(rt && "component used without a runtime");
    return *rt;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    // Set before the store is told, so the refresh reads the new value.
    enabled_ = enabled;
    if (owner_ && owner_->store())
        owner_->store()->RefreshComponent(this);
}

bool Component::IsActiveAndEnabled() const {
    return live_;
}

RoutineId Component::StartRoutine(Routine routine) {
    // 0 means that no routine was started.
    if (!owner_ || !owner_->activeInHierarchy() || destroyed_)
        return 0;
    return runtime().routines().Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineId id) {
    runtime().routines().Stop(id);
}

void Component::StopAllRoutines() {
    runtime().routines().StopOwnedBy(this);
}

}  // namespace engine
