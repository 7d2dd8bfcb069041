// The game's sound table and the writer that turns it into files.
#include "synth/output/game_audio.hpp"

#include <cmath>
#include <stdexcept>

#include "engine/atomic_file_writer.hpp"
#include "synth/core/mastering.hpp"
#include "synth/effects/board_sounds.hpp"
#include "synth/effects/cat_sounds.hpp"
#include "synth/effects/click_sounds.hpp"
#include "synth/effects/match_sounds.hpp"
#include "synth/effects/win_jingle.hpp"
#include "synth/music/meadow_song.hpp"
#include "synth/output/audio_file.hpp"

namespace synth {
namespace {

// Adds the sfx/ folder to the name. The resulting path is used three ways: as the place under the
// output folder, as the catalogue text and as the key of the random stream, so renaming a file
// also changes the random numbers its renderer gets.
EffectVariant Variant(std::string file, double volume, double minPitch, double maxPitch,
                      std::function<Samples(Rng&)> render) {
    return {{"sfx/" + std::move(file), volume, minPitch, maxPitch}, std::move(render)};
}

// Variants of one renderer, numbered from 1 in their file names.
std::vector<EffectVariant> Numbered(const std::string& stem, int count, double volume, double minPitch,
                                    double maxPitch, Samples (*render)(int, Rng&)) {
    std::vector<EffectVariant> variants;
    for (int v = 0; v < count; ++v) {
        // The renderer gets the index from 0 while the file name counts from 1: click_cat with a
        // count of 3 gives click_cat_1.wav to click_cat_3.wav for indices 0 to 2. Both captures
        // are by value because the lambda is called after this function has returned.
        variants.push_back(Variant(stem + "_" + std::to_string(v + 1) + ".wav", volume, minPitch, maxPitch,
                                   [render, v](Rng& rng) { return render(v, rng); }));
    }
    return variants;
}

// Full scale 1.0 gives 0 dB and 0.5 gives about -6 dB. Silence has no finite logarithm, so it is
// reported as -200 dB.
double ToDb(double level) {
    return level > 0.0 ? 20.0 * std::log10(level) : -200.0;
}

// Catalogues are replaced whole, as the game's other data files are.
void WriteText(const std::filesystem::path& path, const std::string& text) {
    // The writer reports failure through its return text, where empty means success; it becomes an
    // exception here so that callers handle it like a failed audio write.
    const std::string error = engine::WriteFileAtomically(path, text);
    if (!error.empty()) {
        throw std::runtime_error(error);
    }
}

}  // namespace

// Each row gives the name, the maximum instances and the variants; the numbers within a variant
// are volume, lowest pitch and highest pitch. Equal pitch limits of 1.0 leave no range to vary in.
// Building the table renders nothing, since it only stores the renderers.
std::vector<SoundGroupAsset> GameSoundGroups() {
    // Steps and clicks get a little random pitch so repeats sound alive; musical sounds stay in tune.
    return {
        {"ClickCat", 4, Numbered("click_cat", 3, 0.8, 0.95, 1.08, RenderClickCat)},
        {"ClickBox", 4, Numbered("click_box", 2, 0.85, 0.95, 1.05, RenderClickBox)},
        {"MatchWrong", 2, {Variant("match_wrong.wav", 0.7, 1.0, 1.0, RenderMatchWrong)}},
        {"MatchCorrect", 3, {Variant("match_correct.wav", 0.7, 1.0, 1.0, RenderMatchCorrect)}},
        {"CatWalk", 10, Numbered("cat_walk", kCatWalkVariants, 0.45, 0.92, 1.08, RenderCatWalk)},
        {"CatJump", 6, Numbered("cat_jump", kCatJumpVariants, 0.6, 0.95, 1.05, RenderCatJump)},
        {"BoxDisappear", 4, {Variant("box_disappear.wav", 0.8, 0.97, 1.03, RenderBoxDisappear)}},
        {"Shuffle", 1, {Variant("shuffle.wav", 0.7, 1.0, 1.0, RenderShuffle)}},
        {"Win", 1, {Variant("win.wav", 0.9, 1.0, 1.0, RenderWin)}},
        {"UIClick", 4, {Variant("ui_click.wav", 0.6, 0.97, 1.03, RenderUiClick)}},
        {"UIToggle", 4, {Variant("ui_toggle.wav", 0.6, 0.97, 1.03, RenderUiToggle)}},
    };
}

// Here 0.5 is the playback volume written to the catalogue, while 0.35 is the Vorbis quality used
// for encoding and stays out of the JSON. MeadowSong is stored as a function and runs only when
// the track is rendered.
std::vector<MusicAsset> GameMusics() {
    return {{{"Background", "music/meadow_loop.ogg", 0.5, true}, MeadowSong, 0.35}};
}

// Copies the plain data of the table and drops the renderers, keeping groups and variants in table
// order.
std::vector<GroupEntry> SoundCatalogue() {
    std::vector<GroupEntry> groups;
    for (const SoundGroupAsset& asset : GameSoundGroups()) {
        GroupEntry group{asset.name, asset.maximumInstances, {}};
        for (const EffectVariant& variant : asset.variants) {
            group.effects.push_back(variant.entry);
        }
        groups.push_back(std::move(group));
    }
    return groups;
}

std::vector<MusicEntry> MusicCatalogue() {
    std::vector<MusicEntry> musics;
    for (const MusicAsset& music : GameMusics()) {
        musics.push_back(music.entry);
    }
    return musics;
}

// A new generator is built from the seed on every call, so adding or reordering assets leaves the
// random numbers of the others unchanged.
Rng AssetRng(std::uint64_t seed, const std::string& file) {
    return Rng(seed).Fork(file);
}

// The generator is local, so repeated calls start from the same state and no draws carry over from
// one effect to the next.
Samples RenderEffect(const EffectVariant& variant, std::uint64_t seed) {
    Rng rng = AssetRng(seed, variant.entry.file);
    return variant.render(rng);
}

StereoSamples RenderMusic(const MusicAsset& music, std::uint64_t seed) {
    return RenderLoop(music.song(), AssetRng(seed, music.entry.file));
}

// Audio is written first and the catalogues last, so an exception from an audio write leaves the
// existing JSON files untouched. The reports follow the same order, effects before music, and do
// not include the two catalogues.
std::vector<WrittenFile> WriteGameAudio(const std::filesystem::path& outDir, std::uint64_t seed) {
    std::vector<WrittenFile> written;
    for (const SoundGroupAsset& group : GameSoundGroups()) {
        for (const EffectVariant& variant : group.variants) {
            const Samples samples = RenderEffect(variant, seed);
            WriteWav(outDir / variant.entry.file, samples);
            // The cast keeps the fraction of a second: 22050 samples at 44.1 kHz give 0.5.
            written.push_back({variant.entry.file, static_cast<double>(samples.size()) / kSampleRate,
                               ToDb(Peak(samples)), ToDb(Rms(samples))});
        }
    }
    for (const MusicAsset& music : GameMusics()) {
        const StereoSamples samples = RenderMusic(music, seed);
        // The serial is the first draw of a fresh copy of the track's stream, cut to 32 bits. It
        // therefore repeats from run to run, which identical file bytes require, and takes nothing
        // from the stream used for rendering.
        WriteOgg(outDir / music.entry.file, samples, music.quality,
                 static_cast<std::uint32_t>(AssetRng(seed, music.entry.file).Next()));
        // The peak is that of the louder channel, while the RMS level is averaged over both before
        // conversion: 0.2 and 0.4 give 0.3, about -10.5 dB.
        written.push_back({music.entry.file, static_cast<double>(samples.size()) / kSampleRate,
                           ToDb(std::max(Peak(samples.left), Peak(samples.right))),
                           ToDb(0.5 * (Rms(samples.left) + Rms(samples.right)))});
    }
    WriteText(outDir / "sounds.json", SoundsJson(SoundCatalogue()));
    WriteText(outDir / "music.json", MusicJson(MusicCatalogue()));
    return written;
}

}  // namespace synth
