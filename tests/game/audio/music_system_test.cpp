// The music system: entries set up at start, the static controls and their errors, the mute switch, and
// looping music across scene loads.
#include <gtest/gtest.h>

#include "engine/audio/audio_system.hpp"
#include "game/audio/music_system.hpp"
#include "support/audio_files.hpp"
#include "support/runtime_fixture.hpp"

using game::MusicSystem;
using testing_support::RuntimeTest;
using testing_support::ToneClip;

namespace {

// Runs a MusicSystem on a real runtime and follows its voices, its mixer bus and the errors it
// logs. MakeSystem() sets the bus level, fills in the entries and lets the system wake; a frame
// then starts the music, after which the static calls find a voice by its tag. The mute tests need
// no frame, as the bus is set when the system wakes. Other tests add a second system or change
// scenes to see that the first one and its voices stay.
constexpr float kStartLevel = -4.0f;
// Counted in the log by this text, so it has to match the system's message.
const char* const kMissing = "Info on a music is missing so it was not initialized";

class MusicSystemTest : public RuntimeTest {
protected:
    MusicSystem* MakeSystem(std::vector<game::MusicInfo> musics, engine::Scene* scene = nullptr) {
        if (!scene)
            scene = &EmptyScene("Startup");
        engine::AudioMixer& mixer = engine::AudioSystem::Of(*rt).mixer();
        // Must come before the component wakes, because the system takes the level it finds as the
        // one to restore on unmuting.
        mixer.SetFloat("MusicVolume", kStartLevel);
        engine::GameObject* o = scene->CreateObject("MusicSystem");
        // Held until the function returns, so the system wakes with its entries and mixer group
        // already in place.
        engine::SuspendGuard hold(*scene, o);
        auto* m = o->AddComponent<MusicSystem>();
        m->Musics = std::move(musics);
        m->audioMixerGroup = mixer.FindGroup("Music");
        return m;
    }
    // The 0.5f is the entry's volume, which GetVolume() is expected to give back. The clip is half
    // a second long unless a test asks for another length.
    static game::MusicInfo Entry(std::string tag, bool playOnAwake = true, double seconds = 0.5) {
        return game::MusicInfo{std::move(tag), ToneClip(seconds, 8000), 0.5f, playOnAwake};
    }
    float Bus() {
        float dB = 0;
        engine::AudioSystem::Of(*rt).mixer().GetFloat("MusicVolume", dB);
        return dB;
    }
};

TEST_F(MusicSystemTest, EntriesNeedAClipAndANonEmptyTagButBlanksAreATag) {
    game::MusicInfo noClip = Entry("NoClip");
    // Only the clip is taken away. The tag stays valid, so the error can come from nothing else.
    noClip.music.reset();
    MakeSystem({Entry("Background"), Entry("   "), Entry(""), noClip, Entry("Calm", false)});
    Frames(1);
    // One error for the empty tag and one for the entry without a clip. The other three of the
    // five entries get a source.
    EXPECT_EQ(logs->Count(engine::LogLevel::Error, kMissing), 2);
    const auto& sources = MusicSystem::Instance()->sources();
    EXPECT_EQ(sources.size(), 3u);
    ASSERT_NE(MusicSystem::GetSource("   "), nullptr);
    EXPECT_TRUE(MusicSystem::GetSource("Background")->isPlaying());
    EXPECT_TRUE(MusicSystem::GetSource("Background")->loop());
    EXPECT_FALSE(MusicSystem::GetSource("Calm")->isPlaying()) << "waits for Play";
    EXPECT_EQ(MusicSystem::GetVolume("Background"), 0.5f);
}

TEST_F(MusicSystemTest, ControlsAddressATag) {
    MakeSystem({Entry("Calm", false)});
    Frames(1);
    MusicSystem::Play("Calm");
    EXPECT_TRUE(MusicSystem::GetSource("Calm")->isPlaying());
    MusicSystem::Pause("Calm");
    EXPECT_FALSE(MusicSystem::GetSource("Calm")->isPlaying());
    MusicSystem::Play("Calm");
    EXPECT_TRUE(MusicSystem::GetSource("Calm")->isPlaying());
    MusicSystem::UpdateVolume("Calm", 0.2f);
    EXPECT_FLOAT_EQ(MusicSystem::GetVolume("Calm"), 0.2f);
    MusicSystem::Stop("Calm");
    EXPECT_FALSE(MusicSystem::GetSource("Calm")->isPlaying());
    // Covers all the calls above: none of them logged anything for a tag that exists.
    EXPECT_TRUE(logs->lines().empty());
}

TEST_F(MusicSystemTest, UnknownTagsAndAMissingSystemAreLoggedAndChangeNothing) {
    // Without a system the volume reads as -1, a value no real volume has. This call and the
    // Play() below log one error each.
    EXPECT_EQ(MusicSystem::GetVolume("Background"), -1.0f);
    MusicSystem::Play("Background");
    EXPECT_EQ(logs->Count(engine::LogLevel::Error, "Music system not initialized"), 2);
    MakeSystem({Entry("Background")});
    Frames(1);
    EXPECT_EQ(MusicSystem::GetVolume("Battle"), -1.0f);
    MusicSystem::UpdateVolume("Battle", 1.0f);
    // Tags are compared with case, so "background" is unknown and the playing "Background" goes
    // on.
    MusicSystem::Stop("background");
    EXPECT_EQ(logs->Count(engine::LogLevel::Error, "Battle could not be found in the music system"), 2);
    EXPECT_EQ(logs->Count(engine::LogLevel::Error, "background could not be found in the music system"), 1);
    EXPECT_TRUE(MusicSystem::GetSource("Background")->isPlaying());
}

TEST_F(MusicSystemTest, MuteRestoresTheStartLevelAndPersistsAcrossARestart) {
    const testing_support::TempDir& dir = NewFolder();
    MakeRuntime(dir.path());
    MusicSystem* m = MakeSystem({Entry("Background")});
    EXPECT_EQ(m->initialVolume(), kStartLevel);
    m->SetIsMuted(true);
    EXPECT_EQ(Bus(), -80.0f);
    m->SetIsMuted(false);
    EXPECT_EQ(Bus(), kStartLevel);
    m->SetIsMuted(true);
    // A second runtime on the same folder stands for a restart. The old system goes with the old
    // runtime, so m has to be set again.
    MakeRuntime(dir.path());
    m = MakeSystem({Entry("Background")});
    EXPECT_TRUE(m->IsMuted());
    // MakeSystem() has just set the bus to -4 dB, so -80 shows that the saved switch was applied
    // on waking.
    EXPECT_EQ(Bus(), -80.0f);
}

TEST_F(MusicSystemTest, ASecondMusicSystemDestroysItself) {
    MusicSystem* first = MakeSystem({Entry("Background")});
    // Placed in the active scene, because without a scene argument MakeSystem() would ask for a
    // new empty one.
    MakeSystem({Entry("Other")}, rt->scenes().GetActiveScene());
    EXPECT_EQ(
        logs->Count(engine::LogLevel::Warning, "MusicSystem: Multiple instances detected, destroying self."),
        1);
    Frames(2);
    EXPECT_EQ(MusicSystem::Instance(), first);
    EXPECT_EQ(rt->FindObjectsOfType<MusicSystem>().size(), 1u);
    // The second system's "Other" entry must not have been added to the first.
    EXPECT_EQ(first->sources().size(), 1u);
}

TEST_F(MusicSystemTest, LoopingMusicKeepsPlayingAcrossSceneLoads) {
    MakeSystem({Entry("Background", true, 0.25)});
    Frames(1);
    engine::AudioSource* voice = MusicSystem::GetSource("Background");
    // The loaders succeed without adding anything, so music heard after a load can only come from
    // the system made at the start.
    rt->scenes().Register("Level1", "Level1", [](engine::Scene&, std::string&) { return true; });
    rt->scenes().Register("Level2", "Level2", [](engine::Scene&, std::string&) { return true; });
    for (const char* level : {"Level1", "Level2", "Level1"}) {
        rt->scenes().LoadScene(level);
        Frames(40);  // longer than the clip
        EXPECT_EQ(rt->scenes().GetActiveScene()->name(), level);
        // The same pointer after each load means the source was carried over, not made again.
        // Level1 comes twice so that going back to an earlier scene is covered too.
        EXPECT_EQ(MusicSystem::GetSource("Background"), voice);
        EXPECT_TRUE(voice->isPlaying()) << "after loading " << level;
    }
}

}  // namespace
