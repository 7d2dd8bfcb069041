// Badge rules.
#include "game/presentation/box_ui.hpp"

#include "engine/anim/animator.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text_label.hpp"

namespace game {

void BoxUI::SetConfig(std::string sprite, int count, int id) {
    gameObject()->SetActive(true);
    assignedCatID = id;
    if (_image)
        _image->sprite = std::move(sprite);
    SetCount(count);
}

void BoxUI::SetCount(int count) {
    if (_text) {
        _text->text = std::to_string(count);
        // On an ordinary box a single cat still to come is told by the picture alone.
        _text->gameObject()->SetActive(count > 1 || (count == 1 && isInBigBox));
    }
    if (count != 0)
        return;
    if (isInBigBox) {
        // The badge itself stays active so that it still shows and hides with the lid.
        if (_tick)
            _tick->SetActive(true);
        if (_image)
            _image->SetEnabled(false);
    } else {
        gameObject()->SetActive(false);
    }
}

void BoxUI::Reset() {
    gameObject()->SetActive(false);
    assignedCatID = -1;
}

void BoxUI::AnimateVisible(bool isVisible) {
    if (!IsActiveAndEnabled() || !_animator)
        return;
    _animator->SetTrigger(isVisible ? "Show" : "Hide");
}

void BoxUI::RemapReferences(const engine::CloneMap& map) {
    _image = map.Remap(_image);
    _text = map.Remap(_text);
    _animator = map.Remap(_animator);
    _tick = map.Remap(_tick);
}

}  // namespace game
