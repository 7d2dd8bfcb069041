// One pooled floating text: pops in, rises 300 units of its canvas and shrinks away.
#pragma once

#include <string>

#include "engine/component.hpp"
#include "engine/math.hpp"

namespace engine {
class RectTransform;
class TextLabel;
}  // namespace engine

namespace game {

class FlyingTextUI : public engine::Cloneable<FlyingTextUI> {
public:
    engine::TextLabel* textMesh = nullptr;
    engine::RectTransform* rect = nullptr;
    /// Height at which the current flight began.
    float initialPosY = 0;

    /// Runs one flight of `str` from `pos`; the shrink starts `additionalDelay` + 0.5 s in.
    void Spawn(const std::string& str, engine::Vec3 pos, float additionalDelay, float endScale);

    void RemapReferences(const engine::CloneMap& map) override;

    static constexpr float kRise = 300.0f;
    /// Share of the rise kept when the player asked for reduced motion.
    static constexpr float kCalmRiseShare = 0.25f;
    static constexpr float kRiseTime = 1.3f;
    static constexpr float kPopTime = 0.15f;
    static constexpr float kHoldTime = 0.5f;
    static constexpr float kShrinkTime = 0.2f;
};

}  // namespace game
