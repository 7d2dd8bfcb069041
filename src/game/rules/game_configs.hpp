// Hint timing of a level: after how long idle a hint shows, and how often the hinted pair blinks again.
#pragma once

namespace game::controllers {

struct GameConfigs {
    /// How many seconds after a match we should help the player?
    float hintFrequency = 8.5f;
    /// How many seconds after showing a hint we should blink the same objects?
    float continuesHintFrequencyForTheSamePair = 5.0f;
};

}  // namespace game::controllers
