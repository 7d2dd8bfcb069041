// Picks a cat's idle animation when the board starts: one state from a list, on the base layer,
// optionally at a random point of its cycle so that neighbouring cats don't move in step.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/animator.hpp"
#include "engine/component.hpp"

namespace game {

class StartAnimationRandomizer : public engine::Cloneable<StartAnimationRandomizer> {
public:
    // Set in the level data.
    /// The controller whose state is chosen.
    engine::Animator* _animator = nullptr;
    /// Names of the states to choose from.
    std::vector<std::string> _possibleStartAnimations;
    /// Start the chosen state at a random point of its cycle.
    bool _randomizeStartTime = false;

    /// Chooses and starts the idle animation, drawing from the runtime's random source.
    void Initialize();

    void RemapReferences(const engine::CloneMap& map) override { _animator = map.Remap(_animator); }
};

}  // namespace game
