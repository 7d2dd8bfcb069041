// The two catalogues the game reads at start-up, as data and as JSON text: sounds.json (named
// groups of effect variants with volume, pitch range and voice cap) and music.json (tagged tracks).
// The format is described in docs/audio-format.md.
#pragma once

#include <string>
#include <vector>

namespace synth {

struct EffectEntry {
    std::string file;  ///< Relative to the audio folder, with forward slashes.
    double volumeScale = 1.0;
    double minPitch = 1.0;
    double maxPitch = 1.0;
};

struct GroupEntry {
    std::string name;  ///< The sound name the game plays, e.g. "CatWalk".
    int maximumInstances = 10;
    std::vector<EffectEntry> effects;
};

struct MusicEntry {
    std::string tag;
    std::string file;
    double volume = 1.0;
    bool playOnAwake = false;
};

std::string SoundsJson(const std::vector<GroupEntry>& groups);
std::string MusicJson(const std::vector<MusicEntry>& musics);

}  // namespace synth
