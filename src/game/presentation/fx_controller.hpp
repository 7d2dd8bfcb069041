// The front through which game logic asks for feedback not tied to one actor: vibration presets (obeying
// the vibration switch and a minimum spacing of 0.1 s on the game clock), floating texts from a pool of
// five (at least 0.25 s apart), and named sounds. Its state is shared by the whole run.
#pragma once

#include <string>
#include <vector>

#include "engine/component.hpp"
#include "engine/haptics.hpp"
#include "engine/math.hpp"

namespace engine {
class Template;
class Transform;
}  // namespace engine

namespace game {

class FlyingTextUI;

class FxController : public engine::Component {
public:
    /// UI element under which the floating texts are made.
    engine::Transform* flyingTextPoolParent = nullptr;
    /// Template object carrying a FlyingTextUI.
    const engine::Template* flyingTextTemplate = nullptr;

    static void Haptic(engine::HapticPreset type);
    static void SpawnFlyingTextUI(const std::string& str, engine::Vec3 pos, float additionalDelay,
                                  float endScale);
    /// "Ad not ready" in the middle of the screen.
    static void ShowAdNotReady();
    static void PlaySound(const std::string& name);

    // Shared state, readable for tests.
    static float lastHapticTime();
    static float objectSpawnTimer();
    static int flyingTextUIIndex();
    /// The pool, in creation order; null until an FxController has been created.
    static const std::vector<FlyingTextUI*>* flyingTextUIs();

    static constexpr int kPoolSize = 5;
    static constexpr float kHapticSpacing = 0.1f;
    static constexpr float kFlyingTextSpacing = 0.25f;

protected:
    void Awake() override;
    void Update() override;
};

}  // namespace game
