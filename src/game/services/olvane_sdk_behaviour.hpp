// The publisher's advert notifications: raised on the main thread when an advert starts and when it
// ends. The sound and music systems mute their buses in between. Kept per runtime, so every test world
// starts without listeners.
#pragma once

#include "engine/event.hpp"

namespace game {

class OlvaneSDKBehaviour {
public:
    /// Raised when an advert begins to play.
    static engine::Event<>& OnAdStart();
    /// Raised when the advert is over.
    static engine::Event<>& OnAdStop();
};

}  // namespace game
