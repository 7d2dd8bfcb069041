// Reading the sound and music catalogues, and building the persistent audio systems from them.
#include <gtest/gtest.h>

#include <fstream>

#include "content/audio_catalogue.hpp"
#include "game/audio/music_system.hpp"
#include "game/audio/sound_system.hpp"
#include "support/audio_files.hpp"
#include "support/runtime_fixture.hpp"

using testing_support::RuntimeTest;
using testing_support::TempDir;

namespace {

// Checks how the sound and music catalogues are read, and that the audio systems built from them
// play. The tests either read the shipped assets or write small catalogues and audio files into
// the temporary folder's audio subfolder, then load that. The two loaders take the audio folder
// itself and append their faults to a list the caller passes in, while CreateAudioSystems takes
// the assets folder above it and its faults are looked up in the log.
class AudioCatalogueTest : public RuntimeTest {
protected:
    // Creates audio/ but no deeper folder, so a name such as sfx/broken.wav needs audio/sfx to
    // exist already; a file that cannot be opened is not reported here. The temporary stream
    // closes at the end of the statement, so the text is on disk before a loader reads it.
    void Write(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(dir.path() / "audio");
        std::ofstream(dir.path() / "audio" / name) << text;
    }
    // The assertion inside returns from this helper only, so a test goes on after a tone that
    // could not be written.
    void Tone(const std::string& file, double seconds = 0.1) {
        ASSERT_TRUE(testing_support::WriteToneWav(dir.path() / "audio" / file, seconds, 8000));
    }
    bool HasError(const std::vector<std::string>& errors, const std::string& start) {
        for (const auto& e : errors) {
            // rfind from position 0 can match only at the start, which makes this a prefix test.
            // Callers can thus leave off the end of a message, such as the system's reason for a
            // failed open.
            if (e.rfind(start, 0) == 0)
                return true;
        }
        return false;
    }
    TempDir dir;
};

TEST_F(AudioCatalogueTest, TheShippedCatalogueHasEverySoundTheGamePlays) {
    const std::filesystem::path assets = CATNAP_TEST_ASSETS_DIR;
    std::vector<std::string> errors;
    auto pack = content::LoadSoundCatalogue(assets / "audio", errors);
    auto musics = content::LoadMusicCatalogue(assets / "audio", errors);
    // Both loaders have added to the same list by now. The front() call is evaluated only when the
    // expectation fails, that is, when the list has an entry.
    EXPECT_TRUE(errors.empty()) << errors.front();
    for (const char* name : {"ClickCat", "ClickBox", "MatchWrong", "MatchCorrect", "CatWalk", "CatJump",
                             "BoxDisappear", "Shuffle", "Win", "UIClick", "UIToggle"}) {
        const game::SoundEffectGroup* g = pack->Find(name);
        ASSERT_NE(g, nullptr) << name;
        EXPECT_FALSE(g->SoundEffects().empty()) << name;
    }
    ASSERT_EQ(musics.size(), 1u);
    EXPECT_EQ(musics[0].tag, "Background");
    EXPECT_TRUE(musics[0].music);
    EXPECT_TRUE(musics[0].playOnAwake);
}

TEST_F(AudioCatalogueTest, CreateAudioSystemsBuildsPlayingSystemsFromTheAssets) {
    auto& scene = EmptyScene("Startup");
    content::AudioSystems made = content::CreateAudioSystems(scene, CATNAP_TEST_ASSETS_DIR);
    // The systems get one frame to start before their instances are looked up.
    Frames(1);
    ASSERT_NE(game::SoundSystem::Instance(), nullptr);
    EXPECT_EQ(game::SoundSystem::Instance()->gameObject(), made.soundSystem);
    game::SoundSystem::Play("Win");
    EXPECT_TRUE(game::SoundSystem::Instance()->AssignedSources("Win")->front()->isPlaying());
    EXPECT_TRUE(game::MusicSystem::GetSource("Background")->isPlaying());
    // The log must hold no line at all, so even a warning from building or playing fails the test.
    EXPECT_TRUE(logs->lines().empty());
}

TEST_F(AudioCatalogueTest, FaultyEntriesAreNamedAndLeftOutWhileTheRestLoads) {
    // Of the three files the catalogue names, this one is playable, broken.wav has damaged
    // contents and x.wav is never written.
    Tone("sfx/ok.wav");
    Write("sfx/broken.wav", "RIFF....WAVEnonsense");
    Write("sounds.json", R"({"version":1, "groups":[
        {"name":"Good", "maximumInstances":3, "effects":[{"file":"sfx/ok.wav","volumeScale":0.5,"minPitch":0.9,"maxPitch":1.1}]},
        {"name":"Half", "effects":[{"file":"sfx/ok.wav"}, {"file":"sfx/x.wav"}, {"file":"sfx/broken.wav"}]},
        {"name":"  ", "effects":[{"file":"sfx/ok.wav"}]},
        {"name":"Good", "effects":[{"file":"sfx/ok.wav"}]},
        {"name":"Capped", "maximumInstances":0, "effects":[{"file":"sfx/ok.wav","pitch":2,"minPitch":1.2,"maxPitch":0.8}]}
    ]})");
    std::vector<std::string> errors;
    auto pack = content::LoadSoundCatalogue(dir.path() / "audio", errors);
    EXPECT_TRUE(HasError(errors, "sounds.json: groups[1].effects[1]: cannot open sfx/x.wav: "));
    EXPECT_TRUE(HasError(errors, "sounds.json: groups[1].effects[2]: ")) << "the damaged file";
    EXPECT_TRUE(HasError(errors, "sounds.json: groups[2].name: missing or empty"));
    EXPECT_TRUE(HasError(errors, "sounds.json: groups[3].name: \"Good\" is already the name of groups[0]"));
    EXPECT_TRUE(HasError(errors, "sounds.json: groups[4].maximumInstances: "));
    EXPECT_TRUE(HasError(errors, "sounds.json: groups[4].effects[0].pitch: unknown field"));
    EXPECT_TRUE(HasError(errors, "sounds.json: groups[4].effects[0]: minPitch is above maxPitch"));
    // The seven prefixes above match seven different faults, so this count shows that nothing else
    // was reported.
    EXPECT_EQ(errors.size(), 7u);

    // Good, Half and Capped stay; the group with the blank name and the second Good are left out.
    ASSERT_EQ(pack->soundEffectGroups.size(), 3u);
    const auto& good = *pack->Find("Good");
    // The limit of 3 belongs to the first Good, so the later group of that name did not replace
    // it.
    EXPECT_EQ(good.maximumInstances, 3);
    EXPECT_EQ(good.SoundEffects()[0]->volumeScale, 0.5f);
    EXPECT_EQ(good.SoundEffects()[0]->maxPitch, 1.1f);
    EXPECT_EQ(pack->Find("Half")->SoundEffects().size(), 1u) << "the readable variant stays";
    // The refused limit of 0 gives way to 10.
    EXPECT_EQ(pack->Find("Capped")->maximumInstances, 10);
    // With minPitch 1.2 above maxPitch 0.8, the minimum comes down to the maximum.
    EXPECT_EQ(pack->Find("Capped")->SoundEffects()[0]->minPitch, 0.8f);
    EXPECT_EQ(good.SoundEffects()[0]->audioClip, pack->Find("Half")->SoundEffects()[0]->audioClip)
        << "a file shared by entries is read once";
}

TEST_F(AudioCatalogueTest, MissingOrBrokenCataloguesStillGiveWorkingSystems) {
    Write(
        "music.json",
        R"({"version":1, "musics":[{"tag":"Background","file":"music/none.ogg","volume":0.5,"playOnAwake":true}]})");
    auto& scene = EmptyScene("Startup");
    // Only music.json exists under audio/, so the sounds fail at the catalogue itself and the
    // music at the one file it names.
    content::CreateAudioSystems(scene, dir.path());
    Frames(1);
    EXPECT_TRUE(logs->Contains(engine::LogLevel::Error, "sounds.json: cannot be opened: "));
    EXPECT_TRUE(
        logs->Contains(engine::LogLevel::Error, "music.json: musics[0]: cannot open music/none.ogg: "));
    EXPECT_EQ(logs->Count(engine::LogLevel::Error, "Info on a music is missing so it was not initialized"),
              1);
    ASSERT_NE(game::SoundSystem::Instance(), nullptr);
    // No group called Win was loaded, so the call must pass without starting a voice.
    game::SoundSystem::Play("Win");
    EXPECT_EQ(game::SoundSystem::Instance()->VoiceCount(), 0);

    // In turn: JSON that breaks off, a version other than 1, and a missing musics field. Each
    // gives an empty result and exactly one fault.
    for (const char* text : {"{", R"({"version":2,"musics":[]})", R"({"version":1})"}) {
        Write("music.json", text);
        // A new list for each text, so the count of 1 covers this load alone.
        std::vector<std::string> errors;
        EXPECT_TRUE(content::LoadMusicCatalogue(dir.path() / "audio", errors).empty());
        ASSERT_EQ(errors.size(), 1u) << text;
        EXPECT_EQ(errors[0].rfind("music.json: ", 0), 0u) << errors[0];
    }
}

}  // namespace
