// The stand-in advert: start notification, a real-time wait, end notification.
#include "game/services/stand_in_advert.hpp"

#include "engine/log.hpp"
#include "game/services/olvane_sdk_behaviour.hpp"

namespace game::services {

bool StandInAdvert::Play(engine::Runtime& runtime, float seconds) {
    if (showing_)
        return false;
    showing_ = true;
    runtime.log().Info("Stand-in advert started");
    OlvaneSDKBehaviour::OnAdStart().Invoke();
    // A delayed call in unscaled time: a paused game (time scale 0) still sees the advert end.
    end_ = runtime.tweens().DelayedCall(
        seconds,
        [this, &runtime] {
            showing_ = false;
            runtime.log().Info("Stand-in advert ended");
            OlvaneSDKBehaviour::OnAdStop().Invoke();
        },
        true);
    return true;
}

bool PlayStandInAdvert() {
    engine::Runtime* rt = engine::Runtime::Current();
    if (!rt)
        return false;
    return rt->Service<StandInAdvert>().Play(*rt);
}

}  // namespace game::services
