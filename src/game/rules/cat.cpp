// The cat's walk, shuffle move and animation triggers.
#include "game/rules/cat.hpp"

#include <algorithm>

#include "engine/anim/animator.hpp"
#include "engine/anim/particle_effect.hpp"
#include "engine/game_object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/runtime.hpp"
#include "game/audio/sound_system.hpp"
#include "game/board/grid_cell.hpp"
#include "game/board/map_controller.hpp"
#include "game/presentation/actor_highlighter.hpp"
#include "game/presentation/start_animation_randomizer.hpp"

namespace game {

namespace {
// Below this squared length a direction counts as zero and the cat does not turn.
constexpr float kZeroDirection = 1e-5f * 1e-5f;
constexpr float kTurnRate = 30.0f;
constexpr float kArrivalDistance = 0.1f;
constexpr float kShuffleMoveTime = 0.5f;
}  // namespace

// The cached position set here is where path searches for this cat start. Walk never updates it;
// only ShuffleMove does.
void Cat::Initialize(controllers::MapController* mapController) {
    _mapController = mapController;
    _currentPosition = transform()->position();
    if (_startAnimationRandomizer)
        _startAnimationRandomizer->Initialize();
}

void Cat::SetRunning(bool running) {
    if (_animator)
        _animator->SetBool("IsRunning", running);
}

void Cat::MovePath(std::vector<engine::Vec3> path, std::function<void()> onFinished) {
    // Tested before the callback is stored, so a second call cannot replace the one the current
    // walk still has to make; its own callback is dropped uncalled.
    if (_isLocked)
        return;
    _onPathFinished = std::move(onFinished);
    _isLocked = true;
    // A sent cat is never selected again; without this its collider would catch taps meant for its box.
    if (touchCollider)
        touchCollider->SetEnabled(false);
    SetRunning(true);
    // A lone point is the box's cell itself, so there is nothing to walk: the callback runs before
    // MovePath returns and no routine starts.
    if (path.size() == 1) {
        if (_onPathFinished)
            _onPathFinished();
        return;
    }
    // The last point is the box's cell: the jump into the box covers it.
    if (!path.empty())
        path.pop_back();
    // A path of four points leaves three to walk.
    _path = std::move(path);
    StartRoutine(Walk());
    SoundSystem::Play("CatWalk");
}

// Each pass handles at most one step toward the front point and erases that point on arrival, so
// the finish is noticed on the pass after the last erase.
engine::Routine Cat::Walk() {
    auto& time = runtime().time();
    for (;;) {
        if (_path.empty()) {
            SetRunning(false);
            if (_onPathFinished)
                _onPathFinished();
            SoundSystem::Play("CatJump");
            co_await engine::NextFrame{};
            co_return;
        }
        engine::Transform* t = transform();
        const float dt = time.deltaTime();
        const engine::Vec3 direction = _path.front() - t->position();
        const bool turning = engine::SqrMagnitude(direction) >= kZeroDirection;
        if (turning) {
            // The blend factor is capped at a full turn: a frame of 0.02 s gives 0.6, one of 0.05
            // s would give 1.5 and is cut to 1.
            t->SetRotation(engine::Nlerp(t->rotation(), engine::LookRotation(direction),
                                         std::min(dt * kTurnRate, 1.0f)));
        }
        engine::Vec3 target = _path.front();

        _stepSoundTimer += dt;
        // With frames of 0.04 s the sum passes 0.15 at 0.16, so a step sounds every fourth frame.
        if (_stepSoundTimer > kStepSoundInterval) {
            _stepSoundTimer = 0;
            SoundSystem::Play("CatWalk");
        }

        // Asked again after each wait, so the cat sets off up to kBlockedWait after the cell
        // clears.
        while (_mapController && _mapController->IsCellBlockedByAFilledBox(target)) {
            SetRunning(false);
            // The gradual turn does not run during the wait, so the rotation is completed at once.
            if (turning)
                t->SetRotation(engine::LookRotation(direction));
            co_await engine::WaitForSeconds{kBlockedWait};
            SetRunning(true);
        }

        // The cat walks in the horizontal plane at its own height.
        target.y = t->position().y;
        const engine::Vec3 pos = t->position();
        const engine::Vec3 delta = target - pos;
        // The frame time is read afresh because dt may date from before a wait. At speed 5, a 0.02
        // s frame allows 0.1 units.
        const float maxStep = time.deltaTime() * moveSpeed;
        const float dist = glm::length(delta);
        // A step that would overshoot ends exactly on the target.
        t->SetPosition(dist <= maxStep || dist == 0 ? target : pos + delta / dist * maxStep);
        if (engine::Distance(t->position(), target) < kArrivalDistance)
            _path.erase(_path.begin());

        co_await engine::WaitForEndOfFrame{};
    }
}

// Only the animation and puff start here; the matcher's tween moves the cat.
void Cat::Jump() {
    if (_animator)
        _animator->SetTrigger("Jump");
    if (_jumpPuff)
        _jumpPuff->Play();
}

void Cat::Sleep() {
    if (_animator)
        _animator->SetTrigger("Sleep");
}

void Cat::Highlight(bool isHighlighted) {
    if (highlighter)
        highlighter->Highlight(isHighlighted);
}

void Cat::AnimateWrong() {
    if (highlighter)
        highlighter->AnimateWrong();
}

void Cat::BlinkHint(bool stop, float interval) {
    if (highlighter)
        highlighter->Blink(stop, interval);
}

void Cat::SetParentCellFree() {
    if (parentCell)
        parentCell->IsWalkable = true;
}

void Cat::ShuffleMove(engine::Vec3 catPosition) {
    // Set before the tween runs, so a path search during the slide already starts from the
    // destination.
    _currentPosition = catPosition;
    if (highlighter)
        highlighter->UpdatePosition(catPosition);
    if (shufflePuff)
        shufflePuff->Play();
    // Copied so that the callback stops the same effect that was started, without going through
    // the cat.
    engine::ParticleEffect* puff = shufflePuff;
    runtime()
        .tweens()
        .Move(transform(), catPosition, kShuffleMoveTime)
        .SetEase(engine::Ease::InOutSine)
        .OnComplete([puff] {
            if (puff)
                puff->Stop();
        });
}

}  // namespace game
