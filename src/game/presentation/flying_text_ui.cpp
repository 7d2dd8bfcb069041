// The flight of a floating text.
#include "game/presentation/flying_text_ui.hpp"

#include <cmath>

#include "engine/game_object.hpp"
#include "engine/runtime.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text_label.hpp"
#include "game/flow/game_settings.hpp"

namespace game {

void FlyingTextUI::RemapReferences(const engine::CloneMap& map) {
    textMesh = map.Remap(textMesh);
    rect = map.Remap(rect);
}

void FlyingTextUI::Spawn(const std::string& str, engine::Vec3 pos, float additionalDelay, float endScale) {
    engine::GameObject* self = gameObject();
    self->SetActive(true);
    engine::Transform* t = rect ? rect->transform() : transform();
    t->SetLocalScale(0.0f);
    if (textMesh)
        textMesh->SetText(str);
    initialPosY = pos.y;
    t->SetPosition(pos);

    auto& tweens = runtime().tweens();
    engine::Vec3 top = pos;
    // With reduced motion the text rises a quarter as far and grows without a bounce; times stay.
    const bool calm = GameSettings::IsReduceMotionOn();
    // The rise is in the canvas's units, so it keeps its share of the screen at any size.
    const float unit = t->parent() ? std::abs(t->parent()->lossyScale().y) : 1.0f;
    top.y = initialPosY + (calm ? kRise * kCalmRiseShare : kRise) * unit;
    tweens.Move(t, top, kRiseTime).SetEase(engine::Ease::Linear);
    tweens.Scale(t, endScale, kPopTime).SetEase(calm ? engine::Ease::Linear : engine::Ease::OutBounce);
    auto seq = tweens.Sequence(t, self);
    seq.AppendInterval(additionalDelay + kHoldTime);
    seq.Append(tweens.Scale(t, 0.0f, kShrinkTime));
    seq.AppendCallback([self] { self->SetActive(false); });
}

}  // namespace game
