// Tests of catnap-synth, the game's own synthesiser: effects are deterministic, clean and distinct;
// the music sequencer's loops are seamless; the files and catalogues in assets/audio are the ones
// the tool makes from its table, and every file they name is there in the promised format.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "support/temp_dir.hpp"
#include "synth/core/mastering.hpp"
#include "synth/instruments/electric_piano.hpp"
#include "synth/music/sequencer.hpp"
#include "synth/output/audio_file.hpp"
#include "synth/output/game_audio.hpp"

namespace synth {
namespace {

// Checks the synthesiser at three levels: effects and loops rendered in memory, files written to a
// temporary folder and decoded again, and the committed assets under this folder. The effect tests
// walk one flattened list of variants, while the file tests go through shared helpers that read
// raw bytes or decode audio to floats. Samples are compared as 16-bit integers once a WAV file is
// involved, and as floats otherwise. Rendering is repeatable for a given seed, which is what lets
// a committed effect be compared with a fresh one.
const std::filesystem::path kAudioDir = std::filesystem::path(CATNAP_TEST_ASSETS_DIR) / "audio";

// Flattens the groups in table order into copies, so callers can keep the list after the group
// table is gone.
std::vector<EffectVariant> AllEffects() {
    std::vector<EffectVariant> all;
    for (const SoundGroupAsset& group : GameSoundGroups()) {
        all.insert(all.end(), group.variants.begin(), group.variants.end());
    }
    return all;
}

// Binary mode keeps every byte as stored, which the byte-for-byte comparisons need. A file that
// cannot be opened gives an empty string, not an error.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Samples alternate by channel within each frame, so a stereo file holds left, right, left, right.
// The info starts zeroed, as libsndfile expects when it opens such files for reading.
struct Decoded {
    SF_INFO info{};
    std::vector<float> interleaved;
};

// A file that will not open marks the test as failed but still returns, with no samples, so
// callers must check sizes before indexing.
Decoded Decode(const std::filesystem::path& path) {
    Decoded decoded;
    SNDFILE* file = sf_open(path.string().c_str(), SFM_READ, &decoded.info);
    if (file == nullptr) {
        ADD_FAILURE() << path << ": " << sf_strerror(nullptr);
        return decoded;
    }
    // libsndfile counts frames, not single values: 3 stereo frames need room for 6 floats.
    decoded.interleaved.resize(static_cast<std::size_t>(decoded.info.frames * decoded.info.channels));
    const sf_count_t read = sf_readf_float(file, decoded.interleaved.data(), decoded.info.frames);
    EXPECT_EQ(read, decoded.info.frames) << path;
    sf_close(file);
    return decoded;
}

// The step from the last sample back to the first, against the largest ordinary step within 256
// samples either side of the seam: about 1 when the loop runs on
// smoothly, far above 1 for a click.
double SeamRatio(const Samples& s) {
    // The signal needs at least 256 samples, because the loop reaches back to s[size - 256].
    constexpr std::size_t window = 256;
    // The tiny floor keeps the division defined when both ends are flat. With a largest ordinary
    // step of 0.01, a seam step of 0.012 gives 1.2.
    double largest = 1e-9;
    for (std::size_t i = 1; i < window; ++i) {
        largest = std::max(largest, static_cast<double>(std::fabs(s[i] - s[i - 1])));
        largest = std::max(largest, static_cast<double>(std::fabs(s[s.size() - i] - s[s.size() - i - 1])));
    }
    return std::fabs(s.front() - s.back()) / largest;
}

TEST(SynthEffects, SameSeedGivesSameSamplesAndAnotherSeedChangesNoise) {
    for (const EffectVariant& effect : AllEffects()) {
        EXPECT_EQ(RenderEffect(effect, 42), RenderEffect(effect, 42)) << effect.entry.file;
    }
    // The list is kept in a variable because poof is an iterator into it and is used after the
    // search.
    const std::vector<EffectVariant> all = AllEffects();
    const auto poof = std::find_if(all.begin(), all.end(), [](const EffectVariant& e) {
        return e.entry.file == "sfx/box_disappear.wav";
    });
    ASSERT_NE(poof, all.end());
    // Only this effect has to change with the seed; the loop above demands repeatability and says
    // nothing about other seeds.
    EXPECT_NE(RenderEffect(*poof, 42), RenderEffect(*poof, 43));
}

TEST(SynthEffects, EveryEffectPeaksAtMinusOneDbWithoutDcAndStartsAndEndsSilent) {
    for (const EffectVariant& effect : AllEffects()) {
        SCOPED_TRACE(effect.entry.file);
        const Samples s = RenderEffect(effect, kDefaultSeed);
        // Stops here for a very short result, since front() and back() below need samples to
        // exist.
        ASSERT_GT(s.size(), 100u);
        EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](float x) { return std::isfinite(x); }));
        // A peak of -1 dB is a largest absolute sample of about 0.891.
        EXPECT_NEAR(20.0 * std::log10(Peak(s)), -1.0, 0.01);
        EXPECT_LT(std::fabs(Mean(s)), 2e-3);
        EXPECT_LT(std::fabs(s.front()), 1e-4);
        EXPECT_LT(std::fabs(s.back()), 1e-4);
        // Not a blip of silence either: something audible is in there.
        EXPECT_GT(Rms(s), DbToGain(-30.0));
        const double seconds = static_cast<double>(s.size()) / kSampleRate;
        if (effect.entry.file == "sfx/win.wav") {
            EXPECT_GE(seconds, 1.5);
            EXPECT_LE(seconds, 2.5);
        } else {
            EXPECT_LE(seconds, 1.2);
        }
    }
}

TEST(SynthEffects, WalkVariantsAreDistinctSteps) {
    std::vector<Samples> steps;
    for (const EffectVariant& effect : AllEffects()) {
        if (effect.entry.file.starts_with("sfx/cat_walk_")) {
            steps.push_back(RenderEffect(effect, kDefaultSeed));
        }
    }
    ASSERT_GE(steps.size(), 4u);
    for (std::size_t a = 0; a < steps.size(); ++a) {
        // At 44100 samples per second, 0.2 seconds is 8820 samples.
        EXPECT_LE(steps[a].size(), SecondsToSamples(0.2)) << "steps must stay short";
        for (std::size_t b = a + 1; b < steps.size(); ++b) {
            const std::size_t n = std::min(steps[a].size(), steps[b].size());
            // Normalised correlation over the shorter length, with no time shift. Dividing by both
            // energies removes loudness, so a copy at half volume still scores 1 and is caught.
            double dot = 0.0, ea = 0.0, eb = 0.0;
            for (std::size_t i = 0; i < n; ++i) {
                dot += steps[a][i] * steps[b][i];
                ea += steps[a][i] * steps[a][i];
                eb += steps[b][i] * steps[b][i];
            }
            EXPECT_LT(dot / std::sqrt(ea * eb), 0.9)
                << "steps " << a + 1 << " and " << b + 1 << " sound alike";
        }
    }
}

// A two-bar song whose last chord rings far past the loop's end and into a long reverb.
Song RingingSong(int repeats) {
    Song song;
    song.bpm = 100.0;
    // Length grows with the repeats, so RingingSong(2) spells out in notes what playing
    // RingingSong(1) twice should sound like.
    song.bars = 2 * repeats;
    song.reverb = ReverbSettings{0.8, 0.3, 0.02};
    Track piano;
    piano.name = "piano";
    // Every note gets the same random phases, so the repeats of the long song are true copies.
    piano.voice = [](double hz, double gate, double velocity, Rng&) {
        Rng fixed(1);
        return RenderElectricPiano(hz, gate, velocity, fixed);
    };
    piano.reverbSend = 0.5;
    piano.echoSend = 0.3;
    // Jitter would shift or weight each repeat differently, and the written-out copies would no
    // longer match.
    piano.timingJitter = 0.0;
    piano.velocityJitter = 0.0;
    for (int r = 0; r < repeats; ++r) {
        // Each repeat starts 8 beats on, which is two bars of four. The second note runs from beat
        // 6.5 to 9.5, so 1.5 beats of it lie past the end of a single loop, before any reverb.
        const double at = 8.0 * r;
        piano.notes.push_back({at + 0.0, 2.0, 60, 0.7});
        piano.notes.push_back({at + 6.5, 3.0, 64, 0.9});  // held across the loop point
    }
    song.tracks = {piano};
    return song;
}

TEST(SynthMusic, LoopIsExactlyPeriodicAcrossItsSeam) {
    const Rng rng(7);
    const StereoSamples once = RenderLoop(RingingSong(1), rng);
    // In the long song the first repeat's tail rings into the second, and the second's tail has to
    // wrap round to the start. In the short one the only tail wraps onto its own beginning, so
    // both match only if wrapping loses nothing.
    const StereoSamples twice = RenderLoop(RingingSong(2), rng);
    ASSERT_EQ(once.size(), 2u * 4u * 26460u);  // two bars of 4 beats at 100 BPM
    ASSERT_EQ(twice.size(), 2 * once.size());
    // A seamless loop played twice is the same as the song written out twice.
    double worst = 0.0;
    for (std::size_t i = 0; i < twice.size(); ++i) {
        // The modulo replays the short loop: sample 211680 of the long one is compared with sample
        // 0.
        worst = std::max(worst, static_cast<double>(std::fabs(twice.left[i] - once.left[i % once.size()])));
    }
    EXPECT_LT(worst, 2e-3);
    EXPECT_LT(SeamRatio(once.left), 1.2);
    EXPECT_LT(SeamRatio(once.right), 1.2);
    // The louder channel alone sets the level; the other may peak lower, which keeps the stereo
    // balance.
    EXPECT_NEAR(20.0 * std::log10(std::max(Peak(once.left), Peak(once.right))), kMusicPeakDb, 0.01);
}

TEST(SynthMusic, TempoWithoutWholeSamplesPerBeatIsRefused) {
    Song song;
    song.bpm = 96.0;  // 27562.5 samples per beat
    EXPECT_THROW(song.SamplesPerBeat(), std::invalid_argument);
}

TEST(SynthOutput, WrittenFilesReadBackAndRepeatByteForByte) {
    const testing_support::TempDir temp;
    const std::filesystem::path& dir = temp.path();
    const Samples effect = RenderEffect(AllEffects().front(), kDefaultSeed);
    WriteWav(dir / "a.wav", effect);
    WriteWav(dir / "b.wav", effect);
    EXPECT_EQ(ReadText(dir / "a.wav"), ReadText(dir / "b.wav"));
    const Decoded wav = Decode(dir / "a.wav");
    // Equal sizes also show that the file is mono, since a second channel would double the decoded
    // count.
    ASSERT_EQ(wav.interleaved.size(), effect.size());
    for (std::size_t i = 0; i < effect.size(); ++i) {
        // libsndfile scales 16-bit values by 1/32768 when reading floats, so multiplying back
        // recovers the stored integer: 16384 reads as 0.5 and returns as 16384.
        ASSERT_EQ(std::lround(wav.interleaved[i] * 32768.0f), ToPcm16(effect[i])) << "sample " << i;
    }

    const StereoSamples music = RenderLoop(RingingSong(1), Rng(3));
    WriteOgg(dir / "a.ogg", music, 0.3, 1234);
    WriteOgg(dir / "b.ogg", music, 0.3, 1234);
    EXPECT_EQ(ReadText(dir / "a.ogg"), ReadText(dir / "b.ogg"));
    // The stream serial is rewritten after encoding; the pages must still pass their checksums.
    const Decoded ogg = Decode(dir / "a.ogg");
    // The frame count must survive encoding exactly, because samples added or dropped at the end
    // would put a gap or jump in the loop.
    EXPECT_EQ(ogg.info.frames, static_cast<sf_count_t>(music.size()));
}

TEST(SynthAssets, CommittedCataloguesAreTheToolsAndNameEveryGameSound) {
    // The whole text is compared, so even a change in spacing or key order fails. These are
    // assertions because the checks below parse the same files.
    ASSERT_EQ(ReadText(kAudioDir / "sounds.json"), SoundsJson(SoundCatalogue())) << "run scripts/make-audio";
    ASSERT_EQ(ReadText(kAudioDir / "music.json"), MusicJson(MusicCatalogue())) << "run scripts/make-audio";

    const auto sounds = nlohmann::json::parse(ReadText(kAudioDir / "sounds.json"));
    EXPECT_EQ(sounds.at("version"), 1);
    // A set drops repeats, so two groups with one name leave it smaller than the group list; the
    // size check after the loop relies on that.
    std::set<std::string> names;
    for (const auto& group : sounds.at("groups")) {
        names.insert(group.at("name").get<std::string>());
        EXPECT_GT(group.at("maximumInstances").get<int>(), 0);
        ASSERT_FALSE(group.at("effects").empty());
        for (const auto& effect : group.at("effects")) {
            EXPECT_LE(effect.at("minPitch").get<double>(), effect.at("maxPitch").get<double>());
            const Decoded wav = Decode(kAudioDir / effect.at("file").get<std::string>());
            // Equality on the whole format field fixes both the container and the sample encoding.
            EXPECT_EQ(wav.info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16) << effect.at("file");
            EXPECT_EQ(wav.info.channels, 1);
            EXPECT_EQ(wav.info.samplerate, 44100);
        }
    }
    // Each of these names must be present, but further groups are allowed.
    for (const char* name : {"ClickCat", "ClickBox", "MatchWrong", "MatchCorrect", "CatWalk", "CatJump",
                             "BoxDisappear", "Shuffle", "Win", "UIClick", "UIToggle"}) {
        EXPECT_TRUE(names.contains(name)) << name;
    }
    EXPECT_EQ(names.size(), sounds.at("groups").size()) << "group names repeat";

    const auto music = nlohmann::json::parse(ReadText(kAudioDir / "music.json"));
    ASSERT_EQ(music.at("musics").size(), 1u);
    EXPECT_EQ(music.at("musics")[0].at("tag"), "Background");
    EXPECT_TRUE(music.at("musics")[0].at("playOnAwake").get<bool>());
}

TEST(SynthAssets, CommittedEffectsMatchAFreshRender) {
    for (const EffectVariant& effect : AllEffects()) {
        const Decoded wav = Decode(kAudioDir / effect.entry.file);
        const Samples fresh = RenderEffect(effect, kDefaultSeed);
        // Checked before the sample loop, which indexes the decoded file by the fresh render's
        // length.
        ASSERT_EQ(wav.interleaved.size(), fresh.size()) << effect.entry.file << ": run scripts/make-audio";
        for (std::size_t i = 0; i < fresh.size(); ++i) {
            // The fresh render is rounded to 16 bits before comparing, since the file holds no
            // finer detail. The first differing sample ends the test, so a stale file does not
            // print thousands of failures.
            ASSERT_EQ(std::lround(wav.interleaved[i] * 32768.0f), ToPcm16(fresh[i]))
                << effect.entry.file << " sample " << i;
        }
    }
}

TEST(SynthAssets, CommittedMusicIsAWholeNumberOfBarsAndLoopsWithoutAClick) {
    for (const MusicAsset& asset : GameMusics()) {
        SCOPED_TRACE(asset.entry.file);
        const Decoded ogg = Decode(kAudioDir / asset.entry.file);
        EXPECT_EQ(ogg.info.format, SF_FORMAT_OGG | SF_FORMAT_VORBIS);
        // Must hold before the loop below, which assumes two values per frame when it separates
        // the channels.
        ASSERT_EQ(ogg.info.channels, 2);
        const Song song = asset.song();
        // The expected length comes from the song's tempo and bars, so a file cut short or padded
        // fails even if its seam happens to be smooth.
        EXPECT_EQ(ogg.info.frames, static_cast<sf_count_t>(song.LoopSamples()));
        EXPECT_GE(static_cast<double>(ogg.info.frames) / kSampleRate, 60.0);
        for (int channel = 0; channel < 2; ++channel) {
            Samples s(static_cast<std::size_t>(ogg.info.frames));
            for (std::size_t i = 0; i < s.size(); ++i) {
                // Picks one channel out of the interleaved data: frame 10 is at index 20 for the
                // left and 21 for the right.
                s[i] = ogg.interleaved[2 * i + static_cast<std::size_t>(channel)];
            }
            // The limit is looser than the 1.2 used on rendered loops, because Vorbis is lossy and
            // changes samples near the seam a little.
            EXPECT_LT(SeamRatio(s), 1.5) << "channel " << channel;
            EXPECT_LT(Peak(s), 1.0) << "channel " << channel << " clips";
        }
    }
}

}  // namespace
}  // namespace synth
