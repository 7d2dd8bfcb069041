// Haptic spacing, the floating-text pool and sounds.
#include "game/presentation/fx_controller.hpp"

#include <memory>
#include <optional>

#include "engine/game_object.hpp"
#include "engine/object_store.hpp"
#include "engine/runtime.hpp"
#include "engine/screen.hpp"
#include "game/audio/sound_system.hpp"
#include "game/flow/game_settings.hpp"
#include "game/presentation/flying_text_ui.hpp"
#include "game/ui/ui_strings.hpp"

namespace game {

namespace {

// Throttles vibrations and floating texts through one shared block of state, so the static entry
// points work without a controller at hand. Awake has to run before a text can show, because it
// fills the pool; Update then runs the text cooldown down, and a spawn that goes through takes the
// next pool entry in turn and restarts that cooldown.
struct SharedState {
    float lastHapticTime = 0;
    float objectSpawnTimer = 0;
    int flyingTextUIIndex = 0;
    std::optional<std::vector<FlyingTextUI*>> pool;
};

engine::RuntimeLocal<SharedState> gState;

}  // namespace

float FxController::lastHapticTime() {
    return gState->lastHapticTime;
}
float FxController::objectSpawnTimer() {
    return gState->objectSpawnTimer;
}
int FxController::flyingTextUIIndex() {
    return gState->flyingTextUIIndex;
}
const std::vector<FlyingTextUI*>* FxController::flyingTextUIs() {
    return gState->pool ? &*gState->pool : nullptr;
}

void FxController::Awake() {
    runtime().DontDestroyOnLoad(gameObject());
    // Replaces an earlier pool and makes it non-null even without a template; flyingTextUIs() then
    // gives an empty list and spawning does nothing.
    gState->pool.emplace();
    if (!flyingTextTemplate)
        return;
    for (int i = 0; i < kPoolSize; ++i) {
        engine::Transform* parent = flyingTextPoolParent ? flyingTextPoolParent : transform();
        engine::GameObject* copy =
            engine::Instantiate(flyingTextTemplate->root(), *gameObject()->store(), parent);
        // A copy without the component is left out, so the pool can hold fewer than kPoolSize
        // entries.
        if (auto* text = copy->GetComponent<FlyingTextUI>())
            gState->pool->push_back(text);
        copy->SetActive(false);
    }
}

void FxController::Update() {
    // Runs on below zero; spawning only asks whether it is still above zero.
    gState->objectSpawnTimer -= runtime().time().deltaTime();
}

void FxController::Haptic(engine::HapticPreset type) {
    if (!GameSettings::IsHapticOn())
        return;
    engine::Runtime* rt = engine::Runtime::Current();
    if (!rt)
        return;
    const float now = rt->time().time();
    // With the last pulse at 2.00 s, a request at 2.05 s is dropped and leaves the stored time
    // alone, so one at 2.12 s plays.
    if (now - gState->lastHapticTime < kHapticSpacing)
        return;  // dropped, not queued
    gState->lastHapticTime = now;
    rt->Service<engine::Haptics>().Play(type);
}

void FxController::SpawnFlyingTextUI(const std::string& str, engine::Vec3 pos, float additionalDelay,
                                     float endScale) {
    SharedState& s = gState.get();
    if (!s.pool || s.pool->empty() || s.objectSpawnTimer > 0)
        return;
    // Set only when a text really spawns, so dropped requests don't lengthen the wait.
    s.objectSpawnTimer = kFlyingTextSpacing;
    (*s.pool)[static_cast<std::size_t>(s.flyingTextUIIndex)]->Spawn(str, pos, additionalDelay, endScale);
    // Wraps at the real pool size: with five entries, index 4 is followed by 0, which reuses the
    // oldest text.
    s.flyingTextUIIndex = (s.flyingTextUIIndex + 1) % static_cast<int>(s.pool->size());
}

void FxController::ShowAdNotReady() {
    engine::Runtime* rt = engine::Runtime::Current();
    if (!rt)
        return;
    const auto& screen = rt->Service<engine::Screen>();
    SpawnFlyingTextUI(std::string(ui::Text(ui::UiText::AdNotReady)),
                      engine::Vec3(static_cast<float>(screen.width()) * 0.5f,
                                   static_cast<float>(screen.height()) * 0.5f, 0),
                      0.0f, 1.0f);
}

void FxController::PlaySound(const std::string& name) {
    SoundSystem::Play(name);
}

}  // namespace game
