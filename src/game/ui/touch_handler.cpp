// Touch to cat or box.
#include "game/ui/touch_handler.hpp"

#include "engine/camera.hpp"
#include "engine/game_object.hpp"
#include "engine/runtime.hpp"
#include "game/rules/box.hpp"
#include "game/rules/cat.hpp"
#include "game/ui/generic_helper.hpp"

namespace game::ui::metalayer {

// The listener captures `this`, so the connection must not outlast the handler; disabling cuts it
// and enabling makes a new one.
void TouchHandler::OnEnable() {
    _subscription = runtime().input().onFingerDown.SubscribeScoped(
        [this](const engine::Finger& f) { HandleFingerTap(f); });
}

void TouchHandler::OnDisable() {
    _subscription.Disconnect();
}

void TouchHandler::HandleFingerTap(const engine::Finger& finger) {
    // A finger that went down on the interface stays ignored even if it now lies elsewhere.
    if (helpers::GenericHelper::IsPointerOverUIObject() || finger.isOverGui || finger.startedOverGui)
        return;
    if (!cam)
        return;
    const engine::Ray ray = cam->ScreenPointToRay(engine::Vec3(finger.screenPosition, 0.0f));
    const auto hit = runtime().Service<engine::Physics>().Raycast(ray, kMaxDistance, layerMask);
    if (!hit || !hit->gameObject)
        return;
    // The two tests are independent: an object carrying both components raises the cat event
    // first, then the box event. One with neither raises nothing.
    if (Cat* cat = hit->gameObject->GetComponent<Cat>())
        onClickCat.Invoke(cat);
    if (Box* box = hit->gameObject->GetComponent<Box>())
        onClickBox.Invoke(box);
}

}  // namespace game::ui::metalayer
