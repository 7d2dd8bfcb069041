// Lets UI controls play a named sound from their events (the name is set on the control).
#pragma once

#include <string>

#include "engine/component.hpp"

namespace game {

class UISoundPlayer : public engine::Cloneable<UISoundPlayer> {
public:
    /// Plays the named sound through the sound system.
    void Play(const std::string& value);
};

}  // namespace game
