// Badge rules: which of label, picture, tick and badge show for a count, on ordinary and big boxes,
// and when "Show" and "Hide" reach the animator.
#include "game/presentation/box_ui.hpp"

#include <gtest/gtest.h>

#include "engine/anim/animator.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text_label.hpp"
#include "support/runtime_fixture.hpp"

using game::BoxUI;

namespace {

// The fixture wires a BoxUI to an animator, a picture, a label and a tick, and the tests drive it
// through SetCount, AnimateVisible, SetConfig and Reset. The count decides which parts are
// visible, and that state in turn decides whether an animation request reaches the animator as a
// trigger. Expectations read the active flags, the label's text and the trigger counts directly,
// so no frames are stepped.
class BoxUITest : public testing_support::RuntimeTest {
protected:
    void SetUp() override {
        scene = &EmptyScene();
        MakeBadge();
    }

    /// A badge with its picture, label and (hidden) tick as children.
    void MakeBadge() {
        engine::Scene& scene = *this->scene;
        engine::GameObject* root = scene.CreateObject("BoxUI");
        // Each call adds another badge to the same scene and points the members at it; earlier
        // badges stay behind untouched.
        badge = root->AddComponent<BoxUI>();
        animator = root->AddComponent<engine::Animator>();
        badge->_animator = animator;
        badge->_image = scene.CreateObject("Icon", root->transform())->AddComponent<engine::Image>();
        badge->_text = scene.CreateObject("Count", root->transform())->AddComponent<engine::TextLabel>();
        badge->_tick = scene.CreateObject("Tick", root->transform());
        badge->_tick->SetActive(false);
    }

    bool LabelShown() const { return badge->_text->gameObject()->activeSelf(); }
    bool BadgeActive() const { return badge->gameObject()->activeSelf(); }

    engine::Scene* scene = nullptr;
    BoxUI* badge = nullptr;
    engine::Animator* animator = nullptr;
};

TEST_F(BoxUITest, CountDecidesWhatShows) {
    struct Case {
        bool big;
        int count;
        bool label, badgeActive, picture, tick;
    };
    // A count of 1 needs its label only on a big box. At 0 an ordinary badge disappears whole,
    // while a big one swaps its picture for the tick. Below 0 the picture stands alone on both.
    const Case cases[] = {
        {false, 3, true, true, true, false},   {true, 3, true, true, true, false},
        {false, 1, false, true, true, false},  {true, 1, true, true, true, false},
        {false, 0, false, false, true, false}, {true, 0, false, true, false, true},
        {false, -1, false, true, true, false}, {true, -2, false, true, true, false},
    };
    for (const Case& c : cases) {
        // A new badge per case, so parts hidden by one count cannot affect the next.
        MakeBadge();
        badge->isInBigBox = c.big;
        badge->SetCount(c.count);
        SCOPED_TRACE(testing::Message() << (c.big ? "big box, " : "ordinary box, ") << c.count);
        // The text is written even when the label is hidden.
        EXPECT_EQ(badge->_text->text, std::to_string(c.count));
        EXPECT_EQ(LabelShown(), c.label);
        EXPECT_EQ(BadgeActive(), c.badgeActive);
        EXPECT_EQ(badge->_image->enabled(), c.picture);
        EXPECT_EQ(badge->_tick->activeSelf(), c.tick);
    }
}

TEST_F(BoxUITest, FinishedBadgeOnAnOrdinaryBoxNoLongerAnimates) {
    badge->SetCount(2);
    badge->AnimateVisible(false);
    // Shows that triggers do arrive before the badge is finished, so the unchanged counts below
    // mean something.
    EXPECT_EQ(animator->CountTrigger("Hide"), 1);
    badge->SetCount(0);
    badge->AnimateVisible(true);
    badge->AnimateVisible(false);
    EXPECT_EQ(animator->CountTrigger("Show"), 0);
    EXPECT_EQ(animator->CountTrigger("Hide"), 1);
}

TEST_F(BoxUITest, TickOnABigBoxStillShowsAndHides) {
    badge->isInBigBox = true;
    badge->SetCount(0);
    // Unlike on an ordinary box, the badge object stays active at zero, so both requests go
    // through.
    badge->AnimateVisible(false);
    badge->AnimateVisible(true);
    EXPECT_EQ(animator->CountTrigger("Hide"), 1);
    EXPECT_EQ(animator->CountTrigger("Show"), 1);
    EXPECT_EQ(animator->LastTrigger(), "Show");
}

TEST_F(BoxUITest, DisabledBadgeSendsNothing) {
    // Only the component is disabled here; the badge's object is not deactivated.
    badge->SetEnabled(false);
    badge->AnimateVisible(true);
    EXPECT_EQ(animator->CountTrigger("Show"), 0);
}

TEST_F(BoxUITest, ConfigAndResetSetTheCatId) {
    // Starts inactive so that SetConfig has to switch the badge on.
    badge->gameObject()->SetActive(false);
    badge->SetConfig("cat_orange", 2, 7);
    EXPECT_TRUE(BadgeActive());
    EXPECT_TRUE(badge->HasID(7));
    // While a cat is set, the badge must not also match -1, the id that Reset leaves behind.
    EXPECT_FALSE(badge->HasID(-1));
    EXPECT_EQ(badge->_image->sprite, "cat_orange");
    EXPECT_EQ(badge->_text->text, "2");
    EXPECT_TRUE(LabelShown());

    badge->Reset();
    EXPECT_FALSE(BadgeActive());
    EXPECT_TRUE(badge->HasID(-1));
    EXPECT_FALSE(badge->HasID(7));
    // Zero does not match a reset badge either, so it is not treated as an empty id.
    EXPECT_FALSE(badge->HasID(0));
}

}  // namespace
