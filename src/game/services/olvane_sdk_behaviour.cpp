// Per-runtime advert notifications.
#include "game/services/olvane_sdk_behaviour.hpp"

#include "engine/runtime.hpp"

namespace game {

namespace {
// The accessors below hand out references into these, so a subscriber and the code raising the
// event within one runtime meet on the same object.
engine::RuntimeLocal<engine::Event<>> gAdStart;
engine::RuntimeLocal<engine::Event<>> gAdStop;
}  // namespace

engine::Event<>& OlvaneSDKBehaviour::OnAdStart() {
    return gAdStart.get();
}

engine::Event<>& OlvaneSDKBehaviour::OnAdStop() {
    return gAdStop.get();
}

}  // namespace game
