// Reading the clock of a component's runtime without requiring one to exist.
#include "engine/anim/clock_stamp.hpp"

#include "engine/component.hpp"
#include "engine/game_object.hpp"
#include "engine/object_store.hpp"
#include "engine/runtime.hpp"

namespace engine {

namespace {
Runtime* RuntimeOf(const Component& c) {
    GameObject* owner = c.gameObject();
    Runtime* rt = owner && owner->store() ? owner->store()->runtime() : nullptr;
    return rt ? rt : Runtime::Current();
}
}  // namespace

ClockStamp StampNow(const Component& component) {
    Runtime* rt = RuntimeOf(component);
    if (!rt)
        return {};
    return {rt->time().frameCount(), rt->time().timeAsDouble()};
}

double GameTimeOf(const Component& component) {
    return StampNow(component).time;
}

}  // namespace engine
