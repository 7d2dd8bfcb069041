// Animation test benches for the art scenes, the template test, and the debug panel's level actions.
// None of them is reached through the touch interface: they answer keys and editor flags.
#pragma once

#include <vector>

#include "engine/component.hpp"
#include "engine/routine.hpp"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace game {

/// Left Shift + R resets the box model to open; setting `_close` plays its close once.
class BoxTestAnimator : public engine::Component {
public:
    engine::Animator* _animator = nullptr;
    bool _close = false;
    bool _isClosed = false;

    void ResetBox();
    void CloseBox();

protected:
    void Update() override;
};

/// `_run` starts the cat model running once; `_returnToIdle` stops it once.
class CatTestAnimator : public engine::Component {
public:
    engine::Animator* _animator = nullptr;
    bool _run = false;
    bool _returnToIdle = false;
    bool _isRunning = false;
    bool _isBackToIdle = false;

    void Run();
    void ReturnToIdle();

protected:
    void Update() override;
};

/// Left Shift + P (or PlayAnimation) plays the open-boxes sequence; starts may overlap.
class DebugPlayOpenBoxes : public engine::Component {
public:
    float _delay = 0;
    engine::Animator* _animator = nullptr;
    std::vector<engine::Animator*> _goalTypeAnimators;
    engine::GameObject* _tick = nullptr;
    engine::GameObject* _count = nullptr;

    void PlayAnimation();

protected:
    void Start() override;
    void Update() override;

private:
    engine::Routine OpenBoxes();
};

/// Left Shift + Space plays the scenario; Left Shift + R resets it unless Space came in the same frame.
class TestScenarioAnimator : public engine::Component {
public:
    engine::Animator* _animator = nullptr;
    bool _play = false;
    bool _hasPlayed = false;

    void ResetScenario();
    void PlayScenario();

protected:
    void Update() override;
};

/// Space shows the "Ad not ready" floating text.
class OlvaneTemplateTest : public engine::Component {
protected:
    void Update() override;
};

/// Adds the debug options panel's level actions, "PlayNext" and "PlayPrev".
void RegisterDebugPanelActions();

}  // namespace game
