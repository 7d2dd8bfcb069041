// Everything the game plays, in one table: each sound name with its variants (file, renderer,
// volume, pitch range) and each music track. The tool renders and writes from this table, and the
// catalogues are made from it, so files and catalogues cannot drift apart.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "synth/core/rng.hpp"
#include "synth/core/signal.hpp"
#include "synth/music/sequencer.hpp"
#include "synth/output/catalogue.hpp"

namespace synth {

inline constexpr std::uint64_t kDefaultSeed = 0xCA7A9;

struct EffectVariant {
    EffectEntry entry;
    std::function<Samples(Rng&)> render;
};

struct SoundGroupAsset {
    std::string name;
    int maximumInstances;
    std::vector<EffectVariant> variants;
};

struct MusicAsset {
    MusicEntry entry;
    std::function<Song()> song;
    double quality;  ///< Vorbis quality, 0..1.
};

std::vector<SoundGroupAsset> GameSoundGroups();
std::vector<MusicAsset> GameMusics();

/// The catalogue entries of the tables above.
std::vector<GroupEntry> SoundCatalogue();
std::vector<MusicEntry> MusicCatalogue();

/// The random stream of one asset: depends only on the seed and the asset's file name.
Rng AssetRng(std::uint64_t seed, const std::string& file);

Samples RenderEffect(const EffectVariant& variant, std::uint64_t seed);
StereoSamples RenderMusic(const MusicAsset& music, std::uint64_t seed);

struct WrittenFile {
    std::string file;
    double seconds;
    double peakDb;
    double rmsDb;
};

/// Renders every asset into `outDir` (sfx/, music/, sounds.json, music.json) and reports each file.
std::vector<WrittenFile> WriteGameAudio(const std::filesystem::path& outDir, std::uint64_t seed);

}  // namespace synth
