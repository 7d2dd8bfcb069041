// Test benches and debug panel actions.
#include "game/devtools/test_benches.hpp"

#include "engine/anim/animator.hpp"
#include "engine/debug_panel.hpp"
#include "engine/game_object.hpp"
#include "engine/runtime.hpp"
#include "game/flow/level_controller.hpp"
#include "game/presentation/fx_controller.hpp"

namespace game {

namespace {
// Drives animators from key presses and from flags that are polled every frame. Since a request
// flag can stay set for many frames, the box, cat and scenario benches pair it with a second flag
// that records that the request was carried out. The box and scenario resets clear both, which
// allows another run. The open-boxes sequence is a timed routine instead, and the debug panel
// actions call the level controller.
bool ShiftHeld(const engine::Input& in) {
    return in.GetKey(engine::Key::LeftShift);
}
}  // namespace

void BoxTestAnimator::Update() {
    const auto& in = runtime().input();
    if (ShiftHeld(in) && in.GetKeyDown(engine::Key::R))
        ResetBox();
    // _close stays true after closing, so _isClosed is what keeps the trigger from being set again
    // on the next frame.
    if (!_isClosed && _close)
        CloseBox();
}

void BoxTestAnimator::ResetBox() {
    _close = false;
    _isClosed = false;
    if (_animator) {
        _animator->Play("OpenIdle", 0, 0);
        // A close request still pending on the animator could otherwise shut the box right after
        // it was put back to open.
        _animator->ResetTrigger("Close");
    }
}

void BoxTestAnimator::CloseBox() {
    if (_animator)
        _animator->SetTrigger("Close");
    _isClosed = true;
}

void CatTestAnimator::Update() {
    // With both flags set in the same frame Run goes first, so the animator ends up with IsRunning
    // false.
    if (_run)
        Run();
    if (_returnToIdle)
        ReturnToIdle();
}

void CatTestAnimator::Run() {
    if (_isRunning)
        return;
    if (_animator)
        _animator->SetBool("IsRunning", true);
    _isRunning = true;
}

void CatTestAnimator::ReturnToIdle() {
    if (_isBackToIdle)
        return;
    if (_animator)
        _animator->SetBool("IsRunning", false);
    _isBackToIdle = true;
}

void DebugPlayOpenBoxes::Start() {
    _animator = gameObject()->GetComponent<engine::Animator>();
}

void DebugPlayOpenBoxes::Update() {
    const auto& in = runtime().input();
    if (ShiftHeld(in) && in.GetKeyDown(engine::Key::P))
        PlayAnimation();
}

void DebugPlayOpenBoxes::PlayAnimation() {
    StartRoutine(OpenBoxes());
}

// With a _delay of 0 the goal animators are hidden at once, shown again after 0.95 seconds as the
// count disappears, and the tick appears at about 1.45 seconds.
engine::Routine DebugPlayOpenBoxes::OpenBoxes() {
    co_await engine::WaitForSeconds{_delay};
    if (_animator)
        _animator->SetTrigger("OpenClose");
    // Without goal animators the sequence ends here, leaving the count and the tick as they are.
    if (_goalTypeAnimators.empty())
        co_return;
    for (engine::Animator* a : _goalTypeAnimators)
        a->SetBool("IsVisible", false);
    co_await engine::WaitForSeconds{0.95f};
    if (_count)
        _count->SetActive(false);
    for (engine::Animator* a : _goalTypeAnimators)
        a->SetBool("IsVisible", true);
    if (!_tick)
        co_return;
    co_await engine::WaitForSeconds{0.5f};
    _tick->SetActive(true);
}

void TestScenarioAnimator::Update() {
    const auto& in = runtime().input();
    if (ShiftHeld(in)) {
        if (in.GetKeyDown(engine::Key::Space)) {
            _play = true;
        } else if (in.GetKeyDown(engine::Key::R)) {
            ResetScenario();
        }
    }
    // Checked after the keys, so Space starts the scenario in the same frame, and a reset in this
    // frame has already cleared _play.
    if (_play)
        PlayScenario();
}

void TestScenarioAnimator::ResetScenario() {
    if (_animator)
        _animator->Play("standby", 0, 0);
    _play = false;
    _hasPlayed = false;
}

void TestScenarioAnimator::PlayScenario() {
    // _play remains set while the scenario runs; without this check the state would restart from
    // its beginning every frame.
    if (_hasPlayed)
        return;
    if (_animator)
        _animator->Play("start", 0, 0);
    _hasPlayed = true;
}

void OlvaneTemplateTest::Update() {
    if (runtime().input().GetKeyDown(engine::Key::Space))
        FxController::ShowAdNotReady();
}

void RegisterDebugPanelActions() {
    engine::Runtime* rt = engine::Runtime::Current();
    if (!rt)
        return;
    auto& panel = rt->Service<engine::DebugPanel>();
    panel.Add("PlayNext", [] {
        // The controller is looked up when the action runs, not when it is registered, so the
        // action does nothing while there is none.
        if (LevelController* l = LevelController::instance())
            l->PlayNext();
    });
    panel.Add("PlayPrev", [] {
        if (LevelController* l = LevelController::instance())
            l->PlayPrevious();
    });
}

}  // namespace game
