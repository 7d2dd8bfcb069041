// A pretend advert for development: it raises the advert start, "plays" for a few seconds of real time
// and raises the advert end, so the muting of sound and music around adverts can be tried without the
// publisher's SDK. Reached from the debug panel through PlayStandInAdvert.
#pragma once

#include "engine/runtime.hpp"
#include "engine/tween.hpp"

namespace game::services {

/// How long the stand-in advert lasts, in unscaled seconds.
inline constexpr float kStandInAdvertSeconds = 3.0f;

class StandInAdvert {
public:
    /// Starts an advert unless one is already showing; returns false when one is.
    bool Play(engine::Runtime& runtime, float seconds = kStandInAdvertSeconds);

private:
    bool showing_ = false;
    engine::TweenHandle end_;
};

/// Plays the stand-in advert in the current runtime (the debug panel's action).
bool PlayStandInAdvert();

}  // namespace game::services
