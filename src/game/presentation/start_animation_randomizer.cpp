// Choice of the idle state and its start offset.
#include "game/presentation/start_animation_randomizer.hpp"

#include "engine/game_object.hpp"
#include "engine/runtime.hpp"

namespace game {

void StartAnimationRandomizer::Initialize() {
    if (_possibleStartAnimations.empty()) {
        runtime().log().Warning("StartAnimationRandomizer on " + gameObject()->name() +
                                ": no start animations to choose from");
        return;
    }
    engine::Random& random = runtime().random();
    // The start time is drawn before the index; seeded runs depend on this order.
    const float startTime = _randomizeStartTime ? random.Value() : 0.0f;
    const int count = static_cast<int>(_possibleStartAnimations.size());
    const int index = random.Range(0, count);
    if (_animator)
        _animator->Play(_possibleStartAnimations[static_cast<std::size_t>(index)], 0, startTime);
}

}  // namespace game
