// Variant choice and editing of a sound group.
#include "game/audio/sound_effect_group.hpp"

#include <algorithm>
#include <cctype>

#include "engine/random.hpp"

namespace game {

// Picks and edits the variants of one named sound. With two or more variants, GetEffect draws
// again until the index differs from the last one: with three variants and a last pick of 1, a
// draw of 1 is thrown away and a following 2 is kept. A returned variant stays at its address
// while others are added, and dies when it is removed.
SoundEffect* SoundEffectGroup::GetEffect() {
    const int n = static_cast<int>(_soundEffects.size());
    if (n <= 0)
        return nullptr;
    if (n == 1)
        return _soundEffects[0].get();
    engine::Random& random = engine::CurrentRandom();
    int index = random.Range(0, n);
    if (lastRandomIndexRetrieved != -1) {
        while (index == lastRandomIndexRetrieved)
            index = random.Range(0, n);
    }
    lastRandomIndexRetrieved = index;
    return _soundEffects[index].get();
}

void SoundEffectGroup::GenerateName() {
    if (_soundEffects.empty() || !_soundEffects[0]->audioClip)
        return;
    // An empty name counts as blank too, as all_of is true for an empty range.
    const bool blank = std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isspace(c); });
    if (blank)
        name = _soundEffects[0]->audioClip->name();
}

SoundEffect* SoundEffectGroup::AddNewEffect() {
    _soundEffects.push_back(std::make_unique<SoundEffect>());
    return _soundEffects.back().get();
}

void SoundEffectGroup::RemoveEffect(int index) {
    if (index < 0 || index >= static_cast<int>(_soundEffects.size()))
        return;
    _soundEffects.erase(_soundEffects.begin() + index);
}

void SoundEffectGroup::RemoveEffect(const SoundEffect* effect) {
    if (!effect)
        return;
    std::erase_if(_soundEffects, [effect](const auto& e) { return e.get() == effect; });
}

}  // namespace game
