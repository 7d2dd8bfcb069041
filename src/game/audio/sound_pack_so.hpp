// The sound catalogue: the list of named sound groups the sound system plays from. Group names are
// expected to be unique and not empty; the catalogue loader reports any that are not.
#pragma once

#include <memory>
#include <vector>

#include "game/audio/sound_effect_group.hpp"

namespace game {

class SoundPackSO {
public:
    std::vector<std::unique_ptr<SoundEffectGroup>> soundEffectGroups;

    /// Appends a group with no name, a cap of 10 and no variants, and returns it.
    SoundEffectGroup* AddNewEmptyGroup();
    void RemoveGroup(int index);
    void RemoveGroup(const SoundEffectGroup* group);
    /// The first group called `name`, or null.
    SoundEffectGroup* Find(const std::string& name) const;
};

}  // namespace game
