// A badge on a box: the picture of one kind of cat the box takes and, where it is needed, how many of
// that kind are still to come. The box lowers the count as cats arrive and shows or hides its badges
// with its lid; a finished kind disappears from an ordinary box and turns into a tick on a big box.
// The level-building tool configures badges when the level is authored (SetConfig, Reset).
#pragma once

#include <string>

#include "engine/component.hpp"

namespace engine {
class Animator;
class GameObject;
class Image;
class TextLabel;
}  // namespace engine

namespace game {

class BoxUI : public engine::Cloneable<BoxUI> {
public:
    /// Shows the picture of the cat kind.
    engine::Image* _image = nullptr;
    /// Shows the remaining count.
    engine::TextLabel* _text = nullptr;
    /// Receives "Show" and "Hide".
    engine::Animator* _animator = nullptr;
    /// Shown when a big box's kind is complete.
    engine::GameObject* _tick = nullptr;
    /// The cat ID this badge stands for; -1 for none.
    int assignedCatID = -1;
    bool isInBigBox = false;

    /// Authoring: activates the badge for cat ID `id` with picture `sprite` and `count` cats to come.
    void SetConfig(std::string sprite, int count, int id);
    /// Shows `count` cats still to come; at 0 the badge goes (ordinary box) or becomes a tick (big box).
    void SetCount(int count);
    bool HasID(int id) const { return id == assignedCatID; }
    /// Authoring: deactivates the badge and clears its cat ID.
    void Reset();
    /// Sends "Show" or "Hide" to the animator, only while this badge is active and enabled.
    void AnimateVisible(bool isVisible);

    void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace game
