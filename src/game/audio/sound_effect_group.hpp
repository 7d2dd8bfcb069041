// A named sound of the catalogue: its variants, how many voices it may hold at once, and the variant
// picked last, so that a sound with several variants never plays the same one twice in a row. The last
// pick lives in the catalogue for the whole run and is shared by everything that plays the name.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/audio/sound_effect.hpp"

namespace game {

class SoundEffectGroup {
public:
    /// The name callers pass; compared exactly.
    std::string name;
    /// Most voices this name may hold at once.
    std::int32_t maximumInstances = 10;
    /// Index of the variant picked last; -1 before the first pick.
    std::int32_t lastRandomIndexRetrieved = -1;

    const std::vector<std::unique_ptr<SoundEffect>>& SoundEffects() const { return _soundEffects; }

    /// Picks a variant: the only one, or a random one that differs from the last pick. Null when the
    /// group has none.
    SoundEffect* GetEffect();
    /// Names an unnamed (empty or blank) group after its first variant's clip.
    void GenerateName();
    /// Appends a variant at volume 1 and pitch 1 and returns it.
    SoundEffect* AddNewEffect();
    void RemoveEffect(int index);
    void RemoveEffect(const SoundEffect* effect);

private:
    std::vector<std::unique_ptr<SoundEffect>> _soundEffects;
};

}  // namespace game
