// Selection, the pair check, and the arrival of cats in their boxes, played through taps and frames.
#include "game/rules/cat_and_box_matcher.hpp"
#include "game/ui/touch_handler.hpp"

#include <gtest/gtest.h>

#include "engine/anim/animator.hpp"
#include "engine/game_object.hpp"
#include "engine/line_renderer.hpp"
#include "game/audio/sound_system.hpp"
#include "game/board/grid_cell.hpp"
#include "game/board/map_controller.hpp"
#include "game/fixtures/level_fixture.hpp"
#include "game/presentation/actor_highlighter.hpp"
#include "game/presentation/path_line.hpp"
#include "game/presentation/path_line_factory.hpp"
#include "game/rules/box.hpp"
#include "game/rules/cat.hpp"

namespace {

using engine::HapticPreset;
using testing_support::LevelFixture;

// The recorded sound names and the line objects found in the runtime are what these tests look at,
// beside the state of the matcher, cats and boxes. The fixture's actors are indexed in the order
// the tests use for TapCat and TapBox, so a level's lists must keep their order when it is edited.
class MatcherTest : public LevelFixture {
protected:
    // Sounds are recorded only from after Load, so anything played while the level is set up is
    // not counted. A test must call this before its first tap, or Count stays at zero.
    void Start(const char* level) {
        Load(level);
        game::SoundSystem::Played().Subscribe([this](const std::string& n) { sounds.push_back(n); });
        Seconds(0.5f);  // past the first haptic spacing of the run
    }
    int Count(const std::string& name) const {
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), name));
    }
    // Passing true makes the search include inactive objects. The arrival test depends on it: it
    // looks for the line after the jump has switched it off.
    std::vector<game::PathLine*> Lines() const { return rt->FindObjectsOfType<game::PathLine>(true); }
    std::vector<std::string> sounds;
};

// Two kind-1 cats beside a box for both, and a kind-2 cat with a box of its own.
constexpr const char* kPair = R"({"version": 1, "board": {"columns": 3, "rows": 3},
  "cells": ["...", "...", "..."],
  "cats": [{"id": 1, "at": [0, 1]}, {"id": 1, "at": [2, 1]}, {"id": 2, "at": [0, 0]}],
  "boxes": [{"cells": [[1, 1]], "accepts": [{"id": 1, "count": 2}]},
            {"cells": [[2, 0]], "accepts": [{"id": 2, "count": 1}]}]})";

// The half second between the taps lets the box's own selection haptic through. The match follows
// in the same instant as the box tap, so its haptic is dropped and two entries remain, not three.
TEST_F(MatcherTest, TheTapThatCompletesAPairOnlyFeelsTheSelection) {
    Start(kPair);
    TapCat(0);
    Seconds(0.5f);
    TapBox(0);
    EXPECT_EQ(HapticsPlayed(), (std::vector<HapticPreset>{HapticPreset::Selection, HapticPreset::Selection}))
        << "the match's medium impact falls inside the 0.1 s spacing";
    EXPECT_EQ(Count("ClickCat"), 1);
    EXPECT_EQ(Count("ClickBox"), 1);
    EXPECT_EQ(Count("MatchCorrect"), 1);
    EXPECT_EQ(matcher->ClickCount(), 2);
    // Sending the pair clears both selections, so the next tap starts a new pair instead of being
    // checked against the old one.
    EXPECT_EQ(matcher->selectedCat, nullptr);
    EXPECT_EQ(matcher->selectedBox, nullptr);
}

// Box 0 still has two free places, but both are for kind 1. The mismatch alone must refuse the
// cat: no line appears, the cat stays unlocked and no match is counted as begun.
TEST_F(MatcherTest, ABoxWithRoomButNotForThisKindShakesWithoutASearch) {
    Start(kPair);
    TapCat(2);  // kind 2
    TapBox(0);  // takes kind 1 only
    EXPECT_EQ(Count("MatchWrong"), 1);
    EXPECT_TRUE(Lines().empty());
    EXPECT_FALSE(cats[2]->IsLocked());
    EXPECT_EQ(matcher->matchesInProgress(), 0);
}

// Box 0 takes two cats, so after the first one is sent only the cat is locked. The second fills
// the box and locks it too, which gives one locked actor of each sort to tap.
TEST_F(MatcherTest, TapsOnLockedActorsKeepTheSelectionAndItsFrame) {
    Start(kPair);
    TapCat(0);
    TapBox(0);  // cat 0 is sent: locked from now on
    TapCat(1);
    TapCat(0);  // locked: cat 1 stays selected, and shown so
    EXPECT_EQ(matcher->selectedCat, cats[1]);
    EXPECT_TRUE(cats[1]->highlighter->selectionFrame->activeSelf());
    TapBox(0);
    EXPECT_TRUE(cats[1]->IsLocked()) << "the kept selection still takes part in the next pair check";
    // The taps that count are cat 0, box 0, cat 1 and box 0 again. The tap on the locked cat 0 in
    // between adds nothing.
    EXPECT_EQ(matcher->ClickCount(), 4);
    ASSERT_TRUE(boxes[0]->IsLocked) << "both its places are taken";
    // The last pair cleared the selection, so with no cat selected this tap only selects box 1 and
    // leaves it there for the tap on the locked box to disturb.
    TapBox(1);
    TapBox(0);  // locked: box 1 stays selected, and shown so
    EXPECT_EQ(matcher->selectedBox, boxes[1]);
    EXPECT_TRUE(boxes[1]->highlighter->selectionFrame->activeSelf());
    EXPECT_EQ(matcher->ClickCount(), 5);
}

// A second tap on the selected cat does not toggle it off. It is handled as a full selection
// again, so listeners of the event must accept the same cat twice in a row.
TEST_F(MatcherTest, TwoTapsOnOneCatCountTwiceAndRaiseTheEventTwice) {
    Start(kPair);
    int selected = 0;
    matcher->onSelectCat.Subscribe([&](game::Cat*) { ++selected; });
    TapCat(0);
    TapCat(0);
    EXPECT_EQ(selected, 2);
    EXPECT_EQ(matcher->ClickCount(), 2);
    EXPECT_EQ(matcher->selectedCat, cats[0]);
}

// Text rows run from the top down while y counts up, so the rocks are at [2, 3] and [3, 2], left
// of and below the cat at [3, 3]. One way goes [4, 3], [4, 2], [4, 1], [3, 1], [2, 1]; the other
// goes [3, 4], [2, 4], [1, 4], [1, 3], [1, 2]. Both are five steps.
TEST_F(MatcherTest, TiesBetweenCellsOfOneBoxGoToTheEarlierCell) {
    // The 2 x 2 box's cells [2, 1] and [1, 2] are both five steps from the cat, round the rocks on
    // either side; its two other cells are six.
    for (bool upperFirst : {false, true}) {
        MakeRuntime();
        std::string level =
            R"({"version": 1, "board": {"columns": 5, "rows": 5},
          "cells": [".....", "..#..", "...#.", ".....", "....."],
          "cats": [{"id": 1, "at": [3, 3]}],
          "boxes": [{"cells": CELLS, "accepts": [{"id": 1, "count": 1}]}]})";
        // Only the two tied cells trade places in the list and the board stays the same, so a
        // different end point can come only from the order of the box's cells.
        level.replace(level.find("CELLS"), 5,
                      upperFirst ? "[[1, 2], [2, 1], [1, 1], [2, 2]]" : "[[2, 1], [1, 2], [1, 1], [2, 2]]");
        Start(level.c_str());
        TapCat(0);
        TapBox(0);
        auto lines = Lines();
        ASSERT_EQ(lines.size(), 1u);
        const auto& points = lines[0]->gameObject()->GetComponent<engine::LineRenderer>()->positions();
        ASSERT_EQ(points.size(), 6u) << "the cat's own position and five cells";
        const auto expected = upperFirst ? Cell(1, 2) : Cell(2, 1);
        EXPECT_EQ(points.back(), expected->transform()->position());
    }
}

// The rock at [1, 0] fills the only way between cat and box. Kind and room both fit here, so the
// refusal comes from the path search and the cat must stay unlocked for another try.
TEST_F(MatcherTest, NoPathShakesTheCatAndFeelsLight) {
    Start(R"({"version": 1, "board": {"columns": 3, "rows": 1}, "cells": [".#."],
      "cats": [{"id": 1, "at": [0, 0]}], "boxes": [{"cells": [[2, 0]], "accepts": [{"id": 1, "count": 1}]}]})");
    TapCat(0);
    Seconds(0.5f);
    TapBox(0);
    EXPECT_EQ(logs->Count(engine::LogLevel::Info, "No path found"), 1);
    EXPECT_FALSE(cats[0]->IsLocked());
    EXPECT_EQ(Count("MatchCorrect"), 0);
    // The extra wait shows that a haptic inside the spacing is dropped for good, not held back and
    // played later.
    Seconds(0.5f);
    EXPECT_EQ(HapticsPlayed().size(), 2u) << "the light impact falls inside the spacing after the tap";
}

// Cat 2 (kind 2) fills box A; cat 1 can reach box B only over A's cell and must wait there.
constexpr const char* kThroughAFullBox = R"({"version": 1, "board": {"columns": 3, "rows": 2},
  "cells": ["#.#", "..."],
  "cats": [{"id": 1, "at": [0, 0]}, {"id": 2, "at": [1, 1]}],
  "boxes": [{"cells": [[1, 0]], "accepts": [{"id": 2, "count": 1}]},
            {"cells": [[2, 0]], "accepts": [{"id": 1, "count": 1}]}]})";

// The cats are looked up by cell and passed straight to the click event, so this test does not
// depend on their order in the level.
TEST_F(MatcherTest, ABoxReachedOnlyThroughAFullBoxIsReachedAfterItVanishes) {
    Start(kThroughAFullBox);
    game::Cat* walker = CatAt(0, 0);
    game::Cat* filler = CatAt(1, 1);
    touch->onClickCat.Invoke(filler);
    TapBox(0);
    ASSERT_TRUE(boxes[0]->IsLocked);
    touch->onClickCat.Invoke(walker);
    TapBox(1);
    ASSERT_TRUE(walker->IsLocked()) << "the second pass plans over the full box";
    // The filler stands next to box 0, so that box disappears about 31 frames, or 0.52 s, after
    // its tap. At 0.45 s it is still there and the walker must not have left its cell.
    Seconds(0.45f);
    EXPECT_NEAR(walker->transform()->position().x, Cell(0, 0)->transform()->position().x, 1e-4)
        << "waiting before the full box";
    Seconds(2.5f);
    EXPECT_TRUE(boxes[0]->IsSetAsDisabled());
    EXPECT_TRUE(boxes[1]->HasAllCatsInside()) << "it walked on and jumped in";
}

// Two kind-1 cats on both sides of a box for two.
constexpr const char* kTwoIntoOne = R"({"version": 1, "board": {"columns": 3, "rows": 1}, "cells": ["..."],
  "cats": [{"id": 1, "at": [0, 0]}, {"id": 1, "at": [2, 0]}],
  "boxes": [{"cells": [[1, 0]], "accepts": [{"id": 1, "count": 2}]}]})";

TEST_F(MatcherTest, TwoCatsIntoOneBoxOpenTheLidOnceAndTheLastMatchEndsLast) {
    Start(kTwoIntoOne);
    int lastMatch = 0;
    matcher->onLastMatchCompleted.Subscribe([&] { ++lastMatch; });
    engine::Animator& lid = *boxes[0]->animator;
    TapCat(0);
    TapBox(0);
    Seconds(0.1f);
    TapCat(1);
    TapBox(0);
    EXPECT_EQ(matcher->matchesInProgress(), 2);
    Seconds(0.3f);  // the first cat has landed, the second is still in the air
    EXPECT_EQ(lid.CountTrigger("Open"), 1);
    EXPECT_EQ(lid.CountTrigger("Close"), 0);
    Seconds(0.1f);
    EXPECT_EQ(lid.CountTrigger("Close"), 1) << "closed when the later cat lands";
    EXPECT_EQ(lastMatch, 0) << "the first match ended at its seating and raised nothing";
    Seconds(1.0f);
    EXPECT_EQ(lastMatch, 1);
    EXPECT_EQ(matcher->matchesInProgress(), 0);
    EXPECT_TRUE(boxes[0]->IsSetAsDisabled());
}

// At 60 frames a second the jump starts on frame 1, the cat lands 21 frames later (0.35 s), is
// seated after 6 more (0.1 s), and the box disappears after another 3 (0.05 s). Each stage is
// checked one frame early and again on its frame, so a shift of one frame fails.
TEST_F(MatcherTest, ArrivalTimesFromTheEndOfTheWalk) {
    Start(R"({"version": 1, "board": {"columns": 2, "rows": 1}, "cells": [".."],
      "cats": [{"id": 1, "at": [0, 0]}], "boxes": [{"cells": [[1, 0]], "accepts": [{"id": 1, "count": 1}]}]})");
    game::Cat* cat = cats[0];
    game::Box* box = boxes[0];
    int lastMatch = 0;
    bool cellFreeAtLastMatch = false;
    matcher->onLastMatchCompleted.Subscribe([&] {
        ++lastMatch;
        // The cell is read inside the callback because a check after the frame would find it free
        // in either order, and could not tell which came first.
        cellFreeAtLastMatch = Cell(1, 0)->IsWalkable;
    });
    TapCat(0);
    TapBox(0);  // the cat stands beside the box: its walk ends without moving
    Frames(1);  // at the end of this frame the jump starts
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_FALSE(lines[0]->gameObject()->activeSelf()) << "the line goes when the jump begins";
    Frames(20);
    EXPECT_EQ(cat->_animator->CountTrigger("Sleep"), 0) << "still in the air";
    Frames(1);  // 0.35 s: landed
    EXPECT_EQ(cat->transform()->position(), box->slotMarkers()[0]->position());
    EXPECT_EQ(cat->_animator->CountTrigger("Sleep"), 1);
    Frames(5);
    // Landing puts the cat on its marker but does not yet attach it; it becomes a child of the box
    // only when seated.
    EXPECT_EQ(cat->transform()->parent(), nullptr);
    Frames(1);  // 0.1 s later: seated
    EXPECT_EQ(cat->transform()->parent(), box->transform());
    EXPECT_TRUE(box->HasAllCatsInside());
    EXPECT_FALSE(box->IsSetAsDisabled());
    EXPECT_EQ(lastMatch, 0);
    Frames(2);
    EXPECT_FALSE(box->IsSetAsDisabled());
    Frames(1);  // an ordinary box disappears 0.05 s after closing
    EXPECT_TRUE(box->IsSetAsDisabled());
    EXPECT_EQ(lastMatch, 1);
    EXPECT_TRUE(cellFreeAtLastMatch) << "the box frees its cells before the last match ends";
    EXPECT_TRUE(Cell(1, 0)->IsWalkable);
    Frames(5);
    EXPECT_NEAR(cat->transform()->localScale().x, 0.7f, 1e-4) << "the rebound leaves the cat at 0.7";
}

}  // namespace
