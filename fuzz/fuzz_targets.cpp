// The table of fuzz targets.
#include "fuzz_targets.hpp"

namespace catnap_fuzz {

// Hands out one table, built on the first call and returned by reference ever after, that pairs
// each target's folder name with the function to run.
const std::vector<FuzzTarget>& AllFuzzTargets() {
    static const std::vector<FuzzTarget> targets = {
        {"level_file", FuzzLevelFile},
        {"level_list", FuzzLevelList},
        {"lighting_presets", FuzzLightingPresets},
        {"audio_catalogue", FuzzAudioCatalogue},
        {"preferences", FuzzPreferences},
        {"level_snapshot", FuzzLevelSnapshot},
        {"vorbis_sound_file", FuzzVorbisSoundFile},
    };
    return targets;
}

}  // namespace catnap_fuzz
