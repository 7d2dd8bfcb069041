// A cat on the board: stands on a cell with its kind (cat ID). Sent to a box, it walks a list of points
// one step per frame, turning toward the next point, playing step sounds and waiting before cells of
// filled boxes, then calls back so the jump can be played. A cat sent once stays locked for the level.
// The shuffle can move a cat that has not been sent.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/routine.hpp"

namespace engine {
class Animator;
class Collider;
class ParticleEffect;
}  // namespace engine

namespace game {

class ActorHighlighter;
class GridCell;
class StartAnimationRandomizer;
namespace controllers {
class MapController;
}

class Cat : public engine::Component {
public:
    std::int32_t ID = 0;
    /// Walking speed in world units per second.
    float moveSpeed = 5.0f;
    /// Picture of the cat's kind (a name the front end knows); the rules never read it.
    std::string sprite;
    /// The cell the cat stands on.
    GridCell* parentCell = nullptr;
    /// Moved into place for a box during the current shuffle.
    bool didRecentlyRelocate = false;
    /// Bool "IsRunning"; triggers "Jump" and "Sleep".
    engine::Animator* _animator = nullptr;
    engine::ParticleEffect* _jumpPuff = nullptr;
    ActorHighlighter* highlighter = nullptr;
    engine::ParticleEffect* shufflePuff = nullptr;
    StartAnimationRandomizer* _startAnimationRandomizer = nullptr;
    /// The collider that takes touches; a sent cat gives it up so taps reach the box behind it.
    engine::Collider* touchCollider = nullptr;

    /// Called once by the board when the level starts.
    void Initialize(controllers::MapController* mapController);
    /// Sends the cat along `path` (at least one point); it stops one point short of the end, then calls
    /// `onFinished` once. A locked cat ignores it.
    void MovePath(std::vector<engine::Vec3> path, std::function<void()> onFinished);
    void Jump();
    void Sleep();
    void Highlight(bool isHighlighted);
    void AnimateWrong();
    void BlinkHint(bool stop, float interval);
    void SetParentCellFree();
    /// Moves the cat to a new place for the shuffle; the cached position changes at once.
    void ShuffleMove(engine::Vec3 catPosition);
    /// The start of every path search for this cat.
    engine::Vec3 GetCachedPosition() const { return _currentPosition; }
    /// True once the cat has been sent along a path; never cleared.
    bool IsLocked() const { return _isLocked; }

    /// Points still to walk; the first is the next target.
    const std::vector<engine::Vec3>& remainingPath() const { return _path; }
    float stepSoundTimer() const { return _stepSoundTimer; }

    static constexpr float kStepSoundInterval = 0.15f;
    static constexpr float kBlockedWait = 0.5f;

private:
    engine::Routine Walk();
    void SetRunning(bool running);

    std::vector<engine::Vec3> _path;
    std::function<void()> _onPathFinished;
    controllers::MapController* _mapController = nullptr;
    float _stepSoundTimer = 0;
    engine::Vec3 _currentPosition{0, 0, 0};
    bool _isLocked = false;
};

}  // namespace game
