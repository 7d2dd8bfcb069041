// Variant choice and catalogue editing.
#include <gtest/gtest.h>

#include <set>

#include "game/audio/sound_pack_so.hpp"
#include "support/audio_files.hpp"
#include "support/runtime_fixture.hpp"

using game::SoundEffectGroup;
using testing_support::RuntimeTest;

namespace {

// Tests how a sound group picks among its variants and how groups and packs are edited. GroupOf()
// builds a group whose clips are named v0, v1 and so on, and IndexOf() turns the effect returned
// by GetEffect() back into its position. Picks can thus be compared by number with the previous
// one and with the index the group remembers.
class SoundEffectGroupTest : public RuntimeTest {
protected:
    SoundEffectGroup GroupOf(int variants) {
        SoundEffectGroup g;
        for (int i = 0; i < variants; ++i)
            g.AddNewEffect()->audioClip = testing_support::ToneClip(0.01, 8000, 1, "v" + std::to_string(i));
        return g;
    }
    // Compares addresses, not contents, so it finds the very effect the group owns. A null or
    // foreign effect gives -1.
    int IndexOf(const SoundEffectGroup& g, const game::SoundEffect* e) {
        for (std::size_t i = 0; i < g.SoundEffects().size(); ++i) {
            if (g.SoundEffects()[i].get() == e)
                return static_cast<int>(i);
        }
        return -1;
    }
};

TEST_F(SoundEffectGroupTest, VariantChoiceNeverRepeatsAndUsesEveryVariant) {
    for (int n : {2, 3, 5}) {
        SoundEffectGroup g = GroupOf(n);
        std::set<int> used;
        // Matches no index, so the first draw may be any variant.
        int last = -1;
        for (int draw = 0; draw < 300; ++draw) {
            const int i = IndexOf(g, g.GetEffect());
            ASSERT_GE(i, 0);
            ASSERT_NE(i, last) << n << " variants, draw " << draw;
            if (n == 2 && last != -1) {
                // With two variants the only one that is not a repeat is the other: after 0 comes
                // 1, after 1 comes 0.
                ASSERT_EQ(i, 1 - last) << "two variants alternate strictly";
            }
            EXPECT_EQ(g.lastRandomIndexRetrieved, i);
            last = i;
            used.insert(i);
        }
        // 300 draws make it practically impossible for a variant to be left out by chance, even
        // with five of them.
        EXPECT_EQ(static_cast<int>(used.size()), n);
    }
}

TEST_F(SoundEffectGroupTest, OneVariantAlwaysPlaysAndNoneGivesNothing) {
    SoundEffectGroup one = GroupOf(1);
    for (int draw = 0; draw < 5; ++draw)
        EXPECT_EQ(one.GetEffect(), one.SoundEffects()[0].get());
    // The remembered index keeps its start value, as there is nothing to choose.
    EXPECT_EQ(one.lastRandomIndexRetrieved, -1) << "a single variant is not a pick";
    SoundEffectGroup none;
    EXPECT_EQ(none.GetEffect(), nullptr);
}

TEST_F(SoundEffectGroupTest, EditingEffects) {
    SoundEffectGroup g;
    game::SoundEffect* first = g.AddNewEffect();
    EXPECT_EQ(first, g.SoundEffects().back().get());
    EXPECT_EQ(first->volumeScale, 1.0f);
    EXPECT_EQ(first->minPitch, 1.0f);
    EXPECT_EQ(first->maxPitch, 1.0f);
    game::SoundEffect* second = g.AddNewEffect();
    game::SoundEffect stranger;
    g.RemoveEffect(-1);
    // With two effects the valid indices are 0 and 1, so 2 is the first one past the end.
    g.RemoveEffect(2);
    g.RemoveEffect(&stranger);
    g.RemoveEffect(nullptr);
    EXPECT_EQ(g.SoundEffects().size(), 2u) << "out-of-range and unknown removals do nothing";
    g.RemoveEffect(first);
    ASSERT_EQ(g.SoundEffects().size(), 1u);
    // Removing the first effect moves the second to index 0, but its address stays the same, so
    // pointers to the remaining effects hold.
    EXPECT_EQ(g.SoundEffects()[0].get(), second);
    // Here 0 is taken as an index. A literal 0 matches an integer parameter exactly and would need
    // a conversion to become a null pointer.
    g.RemoveEffect(0);
    EXPECT_TRUE(g.SoundEffects().empty());
}

TEST_F(SoundEffectGroupTest, GenerateNameOnlyNamesUnnamedGroupsWithAClip) {
    struct Case {
        std::string name;
        bool clip;
        std::string expected;
    };
    for (const Case& c :
         {Case{"", true, "v0"}, Case{"  \t", true, "v0"}, Case{"Win", true, "Win"}, Case{"", false, ""}}) {
        SoundEffectGroup g = GroupOf(1);
        if (!c.clip)
            g.SoundEffects()[0]->audioClip.reset();
        g.name = c.name;
        g.GenerateName();
        EXPECT_EQ(g.name, c.expected) << "'" << c.name << "'";
    }
    // No effects at all, so there is no first clip to take a name from.
    SoundEffectGroup empty;
    empty.GenerateName();
    EXPECT_EQ(empty.name, "");
}

TEST_F(SoundEffectGroupTest, EditingTheCatalogue) {
    game::SoundPackSO pack;
    SoundEffectGroup* a = pack.AddNewEmptyGroup();
    EXPECT_EQ(a->name, "");
    EXPECT_EQ(a->maximumInstances, 10);
    EXPECT_EQ(a->lastRandomIndexRetrieved, -1);
    EXPECT_TRUE(a->SoundEffects().empty());
    SoundEffectGroup* b = pack.AddNewEmptyGroup();
    b->AddNewEffect()->audioClip = testing_support::ToneClip(0.01, 8000, 1, "box_pop");
    b->GenerateName();
    EXPECT_EQ(b->name, "box_pop");
    EXPECT_EQ(pack.Find("box_pop"), b);
    SoundEffectGroup stranger;
    // The pack holds two groups, so index 5 is out of range. Like the foreign pointer below, it
    // must leave both in place.
    pack.RemoveGroup(5);
    pack.RemoveGroup(&stranger);
    EXPECT_EQ(pack.soundEffectGroups.size(), 2u);
    pack.RemoveGroup(a);
    // Once the first group is removed the second has moved to index 0.
    pack.RemoveGroup(0);
    EXPECT_TRUE(pack.soundEffectGroups.empty());
}

}  // namespace
