// The sound and music catalogues read ahead on their own threads give what reading them in place
// gives, faults included, once; the start-up scene takes them only for the folder they were read from,
// and a reading not done yet reaches the live systems on the first frame it is.
#include "content/sound_catalogue_load.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "content/audio_catalogue.hpp"
#include "game/audio/music_system.hpp"
#include "game/audio/sound_system.hpp"
#include "support/audio_files.hpp"
#include "support/runtime_fixture.hpp"

using testing_support::TempDir;

namespace {

/// Group names with their effect counts and clip lengths, to compare two catalogues by.
std::vector<std::string> Describe(const game::SoundPackSO& pack) {
    std::vector<std::string> out;
    for (const auto& g : pack.soundEffectGroups) {
        std::string line = g->name + " x" + std::to_string(g->maximumInstances) + ":";
        for (const auto& e : g->SoundEffects()) {
            line += ' ';  // appended apart: gcc 12 warns falsely (-Wrestrict) on " " + std::string
            line += std::to_string(e->audioClip ? e->audioClip->frames() : -1);
        }
        out.push_back(line);
    }
    return out;
}

class SoundCatalogueLoadTest : public testing_support::RuntimeTest {
protected:
    void Write(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(dir.path() / "audio" / "sfx");
        std::ofstream(dir.path() / "audio" / name) << text;
    }
    /// Waits for a reading on its thread.
    template <class Done>
    static void WaitUntil(Done done) {
        while (!done())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    TempDir dir;
};

TEST_F(SoundCatalogueLoadTest, ReadAheadEqualsReadingInPlaceAndIsHandedOverOnce) {
    std::filesystem::create_directories(dir.path() / "audio" / "sfx");
    ASSERT_TRUE(testing_support::WriteToneWav(dir.path() / "audio" / "sfx" / "ok.wav", 0.1, 8000));
    Write("sfx/broken.wav", "RIFF....WAVEnonsense");
    Write("sounds.json", R"({"version":1, "groups":[
        {"name":"Good", "maximumInstances":3, "effects":[{"file":"sfx/ok.wav"}]},
        {"name":"Half", "effects":[{"file":"sfx/ok.wav"}, {"file":"sfx/x.wav"}, {"file":"sfx/broken.wav"}]},
        {"name":"Good", "effects":[{"file":"sfx/ok.wav"}]}
    ]})");
    const std::filesystem::path shipped = std::filesystem::path(CATNAP_TEST_ASSETS_DIR) / "audio";
    for (const std::filesystem::path& audio : {shipped, dir.path() / "audio"}) {
        SCOPED_TRACE(audio.string());
        std::vector<std::string> inPlaceErrors, aheadErrors;
        const auto inPlace = content::LoadSoundCatalogue(audio, inPlaceErrors);
        content::SoundCatalogueLoad ahead(audio);
        ahead.Start();
        const auto taken = ahead.Take(aheadErrors);
        ASSERT_NE(taken, nullptr);
        EXPECT_EQ(Describe(*taken), Describe(*inPlace));
        EXPECT_EQ(aheadErrors, inPlaceErrors);
        std::vector<std::string> again;
        EXPECT_EQ(ahead.Take(again), nullptr);
        EXPECT_TRUE(again.empty());
    }
}

/// Tags with their volumes, start flags and clip lengths, to compare two music catalogues by.
std::vector<std::string> DescribeMusic(const std::vector<game::MusicInfo>& musics) {
    std::vector<std::string> out;
    for (const game::MusicInfo& m : musics) {
        std::string line = m.tag;
        line += ' ';
        line += std::to_string(m.volume);
        line += m.playOnAwake ? " awake " : " ";
        line += std::to_string(m.music ? m.music->frames() : -1);
        out.push_back(line);
    }
    return out;
}

TEST_F(SoundCatalogueLoadTest, MusicReadAheadEqualsReadingInPlaceAndIsHandedOverOnce) {
    std::filesystem::create_directories(dir.path() / "audio");
    ASSERT_TRUE(testing_support::WriteToneWav(dir.path() / "audio" / "song.wav", 0.2, 8000));
    Write("sounds.json", R"({"version":1, "groups":[]})");
    Write("music.json", R"({"version":1, "musics":[
        {"tag":"Main", "file":"song.wav", "volume":0.5, "playOnAwake":true},
        {"tag":"Gone", "file":"missing.ogg"},
        {"file":"song.wav"}
    ]})");
    const std::filesystem::path shipped = std::filesystem::path(CATNAP_TEST_ASSETS_DIR) / "audio";
    for (const std::filesystem::path& audio : {shipped, dir.path() / "audio", dir.path() / "nothing"}) {
        SCOPED_TRACE(audio.string());
        std::vector<std::string> inPlaceErrors, aheadErrors;
        const auto inPlace = content::LoadMusicCatalogue(audio, inPlaceErrors);
        content::SoundCatalogueLoad ahead(audio);
        ahead.Start();
        const auto taken = ahead.TakeMusic(aheadErrors);
        ASSERT_TRUE(taken.has_value());
        EXPECT_EQ(DescribeMusic(*taken), DescribeMusic(inPlace));
        EXPECT_EQ(aheadErrors, inPlaceErrors);
        std::vector<std::string> again;
        EXPECT_FALSE(ahead.TakeMusic(again).has_value());
        EXPECT_TRUE(again.empty());
    }
}

TEST_F(SoundCatalogueLoadTest, TheStartupSceneTakesItOnlyForItsOwnFolder) {
    // A catalogue read ahead from another folder (one group, "Other") is left alone.
    ASSERT_TRUE(testing_support::WriteToneWav(dir.path() / "audio" / "other.wav", 0.1, 8000));
    Write("sounds.json", R"({"version":1, "groups":[{"name":"Other", "effects":[{"file":"other.wav"}]}]})");
    auto elsewhere = std::make_shared<content::SoundCatalogueLoad>(dir.path() / "audio");
    elsewhere->Start();
    content::CreateAudioSystems(EmptyScene("Startup"), CATNAP_TEST_ASSETS_DIR, elsewhere);
    Frames(1);
    ASSERT_NE(game::SoundSystem::Instance(), nullptr);
    EXPECT_NE(game::SoundSystem::Instance()->soundPackSO->Find("Win"), nullptr);
    EXPECT_EQ(game::SoundSystem::Instance()->soundPackSO->Find("Other"), nullptr);
    std::vector<std::string> errors;
    EXPECT_NE(elsewhere->Take(errors), nullptr) << "still there for its own folder";
}

TEST_F(SoundCatalogueLoadTest, AReadingNotDoneYetReachesTheLiveSystemsWhenItIs) {
    // Effects with one broken file, and a song to play on start, read only after the systems are up.
    ASSERT_TRUE(testing_support::WriteToneWav(dir.path() / "audio" / "ok.wav", 0.1, 8000));
    ASSERT_TRUE(testing_support::WriteToneWav(dir.path() / "audio" / "song.wav", 0.2, 8000));
    Write("sounds.json", R"({"version":1, "groups":[
        {"name":"Tap", "effects":[{"file":"ok.wav"}]},
        {"name":"Gone", "effects":[{"file":"missing.wav"}]}
    ]})");
    Write("music.json", R"({"version":1, "musics":[{"tag":"Main", "file":"song.wav", "playOnAwake":true}]})");
    auto later = std::make_shared<content::SoundCatalogueLoad>(dir.path() / "audio");
    content::CreateAudioSystems(EmptyScene("Startup"), dir.path(), later);
    Frames(2);
    game::SoundSystem* sounds = game::SoundSystem::Instance();
    game::MusicSystem* music = game::MusicSystem::Instance();
    ASSERT_NE(sounds, nullptr);
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(sounds->soundPackSO, nullptr) << "nothing is read before the reading starts";
    EXPECT_TRUE(music->sources().empty());
    game::SoundSystem::Play("Tap");  // no catalogue yet: nothing to play, and no fault
    EXPECT_EQ(sounds->VoiceCount(), 0);

    later->Start();
    WaitUntil([&] { return later->Ready(); });
    Frames(1);
    ASSERT_NE(sounds->soundPackSO, nullptr);
    EXPECT_NE(sounds->soundPackSO->Find("Tap"), nullptr);
    EXPECT_NE(sounds->AssignedSources("Tap"), nullptr) << "the catalogue's names have their queues";
    game::SoundSystem::Play("Tap");
    EXPECT_EQ(sounds->VoiceCount(), 1);
    ASSERT_EQ(music->sources().count("Main"), 1u);
    EXPECT_TRUE(music->sources().at("Main")->isPlaying()) << "a song to play on start begins when it comes";
    // The faults of the broken entry are logged once each, as reading in place gives them.
    std::vector<std::string> inPlace;
    content::LoadSoundCatalogue(dir.path() / "audio", inPlace);
    ASSERT_FALSE(inPlace.empty());
    Frames(2);
    for (const std::string& fault : inPlace)
        EXPECT_EQ(logs->Count(engine::LogLevel::Error, fault), 1) << fault;
}

TEST_F(SoundCatalogueLoadTest, TheEffectsDoNotWaitForASongReadLater) {
    // As in the browser: the effects are read with the third frame, the song once it is fetched.
    ASSERT_TRUE(testing_support::WriteToneWav(dir.path() / "audio" / "ok.wav", 0.1, 8000));
    ASSERT_TRUE(testing_support::WriteToneWav(dir.path() / "audio" / "song.wav", 0.2, 8000));
    Write("sounds.json", R"({"version":1, "groups":[{"name":"Tap", "effects":[{"file":"ok.wav"}]}]})");
    Write("music.json", R"({"version":1, "musics":[{"tag":"Main", "file":"song.wav", "playOnAwake":true}]})");
    auto reading = std::make_shared<content::SoundCatalogueLoad>(dir.path() / "audio");
    content::CreateAudioSystems(EmptyScene("Startup"), dir.path(), reading);
    reading->StartSounds();
    WaitUntil([&] { return reading->SoundsReady(); });
    Frames(2);
    game::SoundSystem* sounds = game::SoundSystem::Instance();
    game::MusicSystem* music = game::MusicSystem::Instance();
    ASSERT_NE(sounds, nullptr);
    ASSERT_NE(music, nullptr);
    ASSERT_NE(sounds->soundPackSO, nullptr) << "the effects are there before the song is read";
    EXPECT_NE(sounds->soundPackSO->Find("Tap"), nullptr);
    EXPECT_FALSE(reading->MusicReady());
    EXPECT_TRUE(music->sources().empty());

    reading->StartMusic();
    WaitUntil([&] { return reading->MusicReady(); });
    Frames(1);
    ASSERT_EQ(music->sources().count("Main"), 1u);
    EXPECT_TRUE(music->sources().at("Main")->isPlaying());
    EXPECT_FALSE(logs->Contains(engine::LogLevel::Error, ""));
}

TEST_F(SoundCatalogueLoadTest, ASongThatCouldNotBeHadLeavesNoMusicAndNoFault) {
    // The browser could not download the song: the catalogue naming it is not read.
    Write("sounds.json", R"({"version":1, "groups":[]})");
    Write("music.json",
          R"({"version":1, "musics":[{"tag":"Main", "file":"never.ogg", "playOnAwake":true}]})");
    auto reading = std::make_shared<content::SoundCatalogueLoad>(dir.path() / "audio");
    content::CreateAudioSystems(EmptyScene("Startup"), dir.path(), reading);
    reading->StartSounds();
    reading->SkipMusic();
    reading->StartMusic();  // too late: the music stays skipped
    WaitUntil([&] { return reading->Ready(); });
    Frames(2);
    ASSERT_NE(game::MusicSystem::Instance(), nullptr);
    EXPECT_TRUE(game::MusicSystem::Instance()->sources().empty());
    EXPECT_FALSE(logs->Contains(engine::LogLevel::Error, "")) << "never.ogg is not looked for";
}

}  // namespace
