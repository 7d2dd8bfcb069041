// Arrival: the jump into the box, the landing, the seating, and the disappearance of a full box.
//
// Times from the end of the walk: jump 0 s to 0.35 s (the cat shrinks from 0.15 s), landing at 0.35 s,
// seating 0.1 s of real time later, and for the cat that completes its box the disappearance 0.2 s
// (big box) or 0.05 s (other boxes) of real time after that. A match ends at its seating, or at the
// disappearance for the completing cat.
#include "engine/game_object.hpp"
#include "engine/runtime.hpp"
#include "game/board/map_controller.hpp"
#include "game/presentation/path_line.hpp"
#include "game/rules/box.hpp"
#include "game/rules/cat.hpp"
#include "game/rules/cat_and_box_matcher.hpp"

namespace game {

void CatAndBoxMatcher::OnFinishPath(Cat* cat, Box* box, engine::Transform* finalPosition,
                                    PathLine* pathLine) {
    auto& tweens = runtime().tweens();
    if (pathLine)
        pathLine->gameObject()->SetActive(false);
    engine::Transform* t = cat->transform();
    const engine::Vec3 slot = finalPosition->position();
    tweens.LookAt(t, slot, 0.0f, engine::AxisConstraint::None, engine::kWorldUp);
    cat->Jump();
    box->AnimateOpen(true);

    const engine::Vec3 from = t->position();
    const engine::Vec3 apex = (from + slot) * 0.5f + engine::Vec3(0, kJumpHeight, 0);
    tweens.Scale(t, kShrinkScale, kShrinkDuration).SetEase(engine::Ease::InOutSine).SetDelay(kShrinkDelay);
    tweens
        .Path(t, {apex, slot}, kJumpDuration, engine::PathType::CatmullRom, engine::PathMode::Full3D,
              kJumpPathResolution)
        .SetEase(engine::Ease::InQuad)
        .OnComplete([this, cat, box, finalPosition] { Land(cat, box, finalPosition); });
}

void CatAndBoxMatcher::Land(Cat* cat, Box* box, engine::Transform* finalPosition) {
    auto& tweens = runtime().tweens();
    engine::Transform* t = cat->transform();
    t->SetPosition(finalPosition->position());
    box->AnimateOpen(false);
    cat->Sleep();
    tweens.Scale(t, kSquashScale, kSquashDuration).OnComplete([t, &tweens] {
        tweens.Scale(t, kShrinkScale, kReboundDuration).SetEase(engine::Ease::OutBounce);
    });
    tweens.DelayedCall(
        kSeatingPause, [this, cat, box, finalPosition] { Seat(cat, box, finalPosition); }, true,
        gameObject());
}

void CatAndBoxMatcher::Seat(Cat* cat, Box* box, engine::Transform* finalPosition) {
    engine::Transform* t = cat->transform();
    // From here on the cat moves with its box.
    t->SetParent(box->transform(), true);
    t->SetLocalPosition(finalPosition->localPosition());
    box->CatArrived(cat);
    if (box->HasAllCatsInside()) {
        box->ForceClose();
        const float pause = box->isBigBox ? kBigBoxClosePause : kBoxClosePause;
        runtime().tweens().DelayedCall(
            pause, [this, box] { Disappear(box); }, true, gameObject());
    } else {
        EndMatch();
    }
}

void CatAndBoxMatcher::Disappear(Box* box) {
    // The cells are freed before the match ends: the stuck check and the shuffle it may start run on
    // the board as it is once the box has gone. The shuffle keeps locked boxes' cells blocked, so with
    // the box still standing it swapped no cat that only the box shut in, and such a board stayed
    // without a move for good.
    box->AnimateDisappear();
    box->SetParentsWalkable(true);
    _mapController->UpdateGrid();
    EndMatch();
}

void CatAndBoxMatcher::EndMatch() {
    --_matchEventCounter;
    if (_matchEventCounter == 0)
        onLastMatchCompleted.Invoke();
}

}  // namespace game
