// Editing the sound catalogue.
#include "game/audio/sound_pack_so.hpp"

namespace game {

// Edits and searches the list of sound groups. Each group is held by its own pointer, so one
// handed out stays valid while others are added or removed, until it is removed itself. Find walks
// the list in order, so the earlier of two equal names wins.
SoundEffectGroup* SoundPackSO::AddNewEmptyGroup() {
    soundEffectGroups.push_back(std::make_unique<SoundEffectGroup>());
    return soundEffectGroups.back().get();
}

void SoundPackSO::RemoveGroup(int index) {
    if (index < 0 || index >= static_cast<int>(soundEffectGroups.size()))
        return;
    soundEffectGroups.erase(soundEffectGroups.begin() + index);
}

void SoundPackSO::RemoveGroup(const SoundEffectGroup* group) {
    if (!group)
        return;
    std::erase_if(soundEffectGroups, [group](const auto& g) { return g.get() == group; });
}

SoundEffectGroup* SoundPackSO::Find(const std::string& name) const {
    for (const auto& group : soundEffectGroups) {
        if (group->name == name)
            return group.get();
    }
    return nullptr;
}

}  // namespace game
