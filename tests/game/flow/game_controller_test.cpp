// A level from start to end through the real start-up scene: reports, completion, the success panel,
// the stuck check and shuffle, the tutorial, restart and the developer keys.
#include "game/flow/game_controller.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "content/game_setup.hpp"
#include "engine/game_object.hpp"
#include "engine/preference_store.hpp"
#include "engine/ui/text_label.hpp"
#include "game/audio/sound_system.hpp"
#include "game/board/grid_cell.hpp"
#include "game/flow/app_manager.hpp"
#include "game/flow/level_controller.hpp"
#include "game/rules/box.hpp"
#include "game/rules/cat.hpp"
#include "game/rules/cat_and_box_matcher.hpp"
#include "game/services/olvane_sdk_tracking.hpp"
#include "game/ui/intro_card.hpp"
#include "game/ui/result_panel.hpp"
#include "game/ui/touch_handler.hpp"
#include "game/ui/tutorial.hpp"
#include "support/runtime_fixture.hpp"

namespace {

namespace sdk = game::OlvaneSDK;

// One cat beside its box: a level finished in two taps.
constexpr const char* kQuick = R"({"version": 1, "board": {"columns": 2, "rows": 1}, "cells": [".."],
  "cats": [{"id": 1, "at": [0, 0]}], "boxes": [{"cells": [[1, 0]], "accepts": [{"id": 1, "count": 1}]}]})";
// After the first match no cat can reach the second box: the board is stuck.
constexpr const char* kStuck = R"({"version": 1, "board": {"columns": 5, "rows": 1}, "cells": ["...#."],
  "cats": [{"id": 1, "at": [0, 0]}, {"id": 2, "at": [2, 0]}],
  "boxes": [{"cells": [[1, 0]], "accepts": [{"id": 1, "count": 1}]}, {"cells": [[4, 0]], "accepts": [{"id": 2, "count": 1}]}]})";
// The quick level with an intro card.
constexpr const char* kQuickWithCard = R"({"version": 1, "board": {"columns": 2, "rows": 1}, "cells": [".."],
  "cats": [{"id": 1, "at": [0, 0]}], "boxes": [{"cells": [[1, 0]], "accepts": [{"id": 1, "count": 1}]}],
  "intro": "bigBox"})";
constexpr const char* kTutorial =
    R"({"version": 1, "board": {"columns": 3, "rows": 2}, "cells": ["...", "..."],
  "cats": [{"id": 1, "at": [0, 0]}, {"id": 1, "at": [2, 0]}],
  "boxes": [{"cells": [[1, 1]], "accepts": [{"id": 1, "count": 2}]}], "tutorial": true})";

class GameFlowTest : public testing_support::RuntimeTest {
protected:
    /// Writes the levels as levels/level_1.json, ... (or under `files` inside levels/, when given) and
    /// starts the game at the stored level.
    void Boot(const std::vector<const char*>& levels, int storedLevel = 1,
              const std::vector<std::string>& files = {}) {
        std::string list = R"({"version": 1, "loopedLevelStartIndex": 0, "levels": [)";
        for (std::size_t i = 0; i < levels.size(); ++i) {
            const std::string name = i < files.size() ? files[i] : "level_" + std::to_string(i + 1) + ".json";
            std::filesystem::create_directories((dir.path() / "levels" / name).parent_path());
            std::ofstream(dir.path() / "levels" / name) << levels[i];
            list += std::string(i ? ", " : "") + R"({"scene": "levels/)" + name + R"("})";
        }
        std::ofstream(dir.path() / "levels" / "levels.json") << list << "]}";
        game::AppManager::SetLevel(storedLevel);
        rt->Service<sdk::TrackingSink>().reported.Subscribe([this](const sdk::Report& r) {
            std::string line = r.call;
            for (const auto& a : r.args)
                line += "|" + a;
            trace.push_back(line);
        });
        game::SoundSystem::Played().Subscribe(
            [this](const std::string& n) { trace.push_back("sound:" + n); });
        struct TraceSink : engine::LogSink {
            std::vector<std::string>* out;
            explicit TraceSink(std::vector<std::string>* o) : out(o) {}
            void Write(engine::LogLevel, std::string_view text) override {
                out->push_back("log:" + std::string(text));
            }
        };
        rt->log().AddSink(std::make_shared<TraceSink>(&trace));
        content::GameSetupOptions options;
        options.assetsDir = dir.path();
        options.extraLevelPath = extraLevel;
        ASSERT_TRUE(content::StartGame(*rt, options));
        Frames(1);
        Refresh();
        Frames(30);  // past the first haptic spacing
    }
    void Refresh() {
        cats = rt->FindObjectsOfType<game::Cat>();
        boxes = rt->FindObjectsOfType<game::Box>();
        touch = rt->FindObjectOfType<game::ui::metalayer::TouchHandler>();
        controller = rt->FindObjectOfType<game::controllers::GameController>();
        matcher = rt->FindObjectOfType<game::CatAndBoxMatcher>();
    }
    void Tap(game::Cat* c) { touch->onClickCat.Invoke(c); }
    void Tap(game::Box* b) { touch->onClickBox.Invoke(b); }
    int Count(const std::string& entry) const {
        return static_cast<int>(std::count(trace.begin(), trace.end(), entry));
    }
    std::ptrdiff_t IndexOf(const std::string& entry) const {
        return std::find(trace.begin(), trace.end(), entry) - trace.begin();
    }
    game::ui::SuccessPanel* Success() const { return rt->FindObjectOfType<game::ui::SuccessPanel>(true); }
    std::string ActiveLevel() const { return rt->scenes().GetActiveScene()->path(); }

    const testing_support::TempDir& dir = NewFolder();
    /// A level file outside the list that Boot lets the game load by its path, as `catnap-sim --level`.
    std::string extraLevel;
    std::vector<std::string> trace;
    std::vector<game::Cat*> cats;
    std::vector<game::Box*> boxes;
    game::ui::metalayer::TouchHandler* touch = nullptr;
    game::controllers::GameController* controller = nullptr;
    game::CatAndBoxMatcher* matcher = nullptr;
};

TEST_F(GameFlowTest, AWholeLevelFromStartToTheNextLevel) {
    Boot({kQuick, kQuick});
    EXPECT_EQ(Count("TrackLevelStart|1||"), 1);
    Tap(cats[0]);
    Tap(boxes[0]);
    Frames(28);  // end of the walk, jump 0.35 s, seating 0.1 s: the box completes
    EXPECT_EQ(Count("TrackLevelComplete|1||"), 1);
    EXPECT_EQ(Count("TrackEvent|LevelCompleteClickCount|1|2|"), 1);
    EXPECT_EQ(game::AppManager::Level(), 2) << "stored at once, before the panel";
    EXPECT_FALSE(Success()->gameObject()->activeSelf());
    Frames(74);
    EXPECT_EQ(Count("sound:Win"), 0);
    Frames(1);  // 1.25 s of real time after the completion
    EXPECT_EQ(Count("sound:Win"), 1);
    EXPECT_EQ(Count("log:Level 1 completed! with 2 moves"), 1);
    EXPECT_TRUE(Success()->gameObject()->activeSelf());
    EXPECT_EQ(Success()->levelText->text, "1");
    EXPECT_EQ(Count("TrackEvent|Shuffle|1|2|"), 0) << "the last match of a level never shuffles";
    const int plays = game::AppManager::PlayCount();
    Success()->OnClickClose();
    Frames(1);
    EXPECT_EQ(ActiveLevel(), "levels/level_2.json");
    EXPECT_EQ(game::AppManager::PlayCount(), plays + 1);
    Refresh();
    EXPECT_EQ(controller->level(), 2);
}

TEST_F(GameFlowTest, TheLevelAfterAWinIsAnnouncedForReadingAheadAndThenLoaded) {
    // The last of two levels: the next one is where the list loops, the first.
    Boot({kQuick, kQuick}, 2);
    std::vector<std::string> prepared;
    rt->scenes().SetPathPreparer([&](const std::string& path) { prepared.push_back(path); });
    Tap(cats[0]);
    Tap(boxes[0]);
    Frames(28);
    ASSERT_EQ(game::AppManager::Level(), 3);
    EXPECT_EQ(prepared, (std::vector<std::string>{"levels/level_1.json"})) << "as soon as the level is won";
    Frames(75);
    Success()->OnClickClose();
    Frames(1);
    EXPECT_EQ(ActiveLevel(), "levels/level_1.json") << "the level announced is the one loaded";
    EXPECT_EQ(prepared.size(), 1u);
}

TEST_F(GameFlowTest, SuccessPanelShowsTheMovesAndTheFewestIsKept) {
    struct Case {
        int storedFewest;  // 0: never finished
        int expectedFewest;
    };
    // Each level takes 2 taps: a first finish stores 2, a better earlier figure stays, a worse one falls.
    const Case cases[] = {{0, 2}, {1, 1}, {5, 2}};
    for (int level = 1; level <= 3; ++level) {
        if (cases[level - 1].storedFewest > 0)
            engine::CurrentPrefs().SetInt("FewestMovesKey_" + std::to_string(level),
                                          cases[level - 1].storedFewest);
    }
    Boot({kQuick, kQuick, kQuick});
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE(level);
        const Case& c = cases[level - 1];
        Tap(cats[0]);
        Tap(boxes[0]);
        Frames(28 + 75);
        ASSERT_TRUE(Success()->gameObject()->activeSelf());
        EXPECT_EQ(Success()->movesText->text, "Taps 2   Fewest " + std::to_string(c.expectedFewest));
        EXPECT_EQ(game::AppManager::FewestMoves(level), c.expectedFewest);
        Success()->OnClickClose();
        Frames(1);
        Refresh();
    }
}

// A level file played by its path (catnap-sim --level) is not the stored level: its win must not store
// the next level or a record for the stored one. The same board in the list does both.
TEST_F(GameFlowTest, ALevelOutsideTheListStoresNoProgressForTheStoredLevel) {
    const struct {
        bool fromFile;
        int levelAfter;
        int fewestAfter;
        std::string loadedAfter;
    } cases[] = {
        {false, 3, 2, "levels/level_3.json"},
        {true, 2, 5, "levels/level_2.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fromFile ? "a level file" : "the listed level");
        MakeRuntime();
        engine::CurrentPrefs().SetInt("FewestMovesKey_2", 5);
        // Given in both cases: the option alone changes nothing for the levels of the list.
        extraLevel = (dir.path() / "mine.level").string();
        std::ofstream(extraLevel) << kQuick;
        Boot({kStuck, kQuick, kStuck}, 2);
        if (c.fromFile) {
            rt->scenes().LoadScene(extraLevel);
            Frames(1);
            ASSERT_EQ(ActiveLevel(), extraLevel);
            Refresh();
        }
        Tap(cats[0]);
        Tap(boxes[0]);
        Frames(28 + 75);
        ASSERT_TRUE(Success()->gameObject()->activeSelf());
        EXPECT_EQ(Success()->movesText->text, "Taps 2   Fewest 2");
        EXPECT_EQ(game::AppManager::Level(), c.levelAfter);
        EXPECT_EQ(game::AppManager::FewestMoves(2), c.fewestAfter);
        Success()->OnClickClose();
        Frames(1);
        EXPECT_EQ(ActiveLevel(), c.loadedAfter);
    }
}

TEST_F(GameFlowTest, AnIntroCardShowsOncePerPlayerAndATapClosesIt) {
    Boot({kQuickWithCard, kQuickWithCard});
    auto* card = rt->FindObjectOfType<game::ui::IntroCard>(true);
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->gameObject()->activeSelf());
    EXPECT_EQ(card->lineText->text, "Big boxes take more cats");
    EXPECT_FALSE(game::AppManager::IntroSeen("bigBox"));
    card->OnTap();
    EXPECT_FALSE(card->gameObject()->activeSelf());
    EXPECT_TRUE(game::AppManager::IntroSeen("bigBox")) << "stored with the progress";

    // The next level brings the same card: the player has seen it, so it stays closed.
    Tap(cats[0]);
    Tap(boxes[0]);
    Frames(28 + 75);
    Success()->OnClickClose();
    Frames(1);
    EXPECT_EQ(ActiveLevel(), "levels/level_2.json");
    card = rt->FindObjectOfType<game::ui::IntroCard>(true);
    ASSERT_NE(card, nullptr);
    EXPECT_FALSE(card->gameObject()->activeSelf());
}

TEST_F(GameFlowTest, AnUnknownIntroCardIsLoggedAndTheLevelPlays) {
    std::string level = kQuickWithCard;
    level.replace(level.find("bigBox"), 6, "noSuchCard");
    Boot({level.c_str()});
    auto* card = rt->FindObjectOfType<game::ui::IntroCard>(true);
    ASSERT_NE(card, nullptr);
    EXPECT_FALSE(card->gameObject()->activeSelf());
    EXPECT_EQ(Count("log:Intro card 'noSuchCard' is not known; the level starts without a card."), 1);
}

TEST_F(GameFlowTest, AStuckBoardShufflesOnceInOrder) {
    Boot({kStuck});
    Tap(cats[0]);
    Tap(boxes[0]);
    Frames(40);
    const auto report = IndexOf("TrackEvent|Shuffle|1|2|");
    const auto line = IndexOf("log:No possible move left. Shuffle start!");
    const auto sound = IndexOf("sound:Shuffle");
    ASSERT_LT(sound, static_cast<std::ptrdiff_t>(trace.size()));
    EXPECT_LT(report, line);
    EXPECT_LT(line, sound);
    EXPECT_EQ(Count("TrackEvent|Shuffle|1|2|"), 1);
    EXPECT_EQ(Count("sound:Shuffle"), 1);
}

// The kind-2 cat on the top row fills the box below it; the other two cats are then stuck: the grey one
// can only reach the kind-3 box, and the kind-3 cat stands behind it. The shuffle, run as the box
// goes, swaps them through the box's freed cell.
TEST_F(GameFlowTest, TheShuffleSeesTheCellsOfTheBoxThatJustWent) {
    Boot({R"({"version": 1, "board": {"columns": 5, "rows": 2}, "cells": ["##.##", "....."],
  "cats": [{"id": 3, "at": [0, 0]}, {"id": 2, "at": [1, 0]}, {"id": 2, "at": [2, 1]}],
  "boxes": [{"cells": [[2, 0]], "accepts": [{"id": 2, "count": 1}]}, {"cells": [[3, 0]], "accepts": [{"id": 3, "count": 1}]},
            {"cells": [[4, 0]], "accepts": [{"id": 2, "count": 1}]}]})"});
    game::Cat* top = nullptr;
    game::Cat* kind3 = nullptr;
    for (game::Cat* c : cats) {
        if (c->parentCell && c->parentCell->indexI == 1)
            top = c;
        if (c->ID == 3)
            kind3 = c;
    }
    ASSERT_TRUE(top && kind3);
    Tap(top);
    Tap(boxes[0]);
    Frames(120);
    ASSERT_EQ(Count("log:No possible move left. Shuffle start!"), 1);
    ASSERT_NE(kind3->parentCell, nullptr);
    EXPECT_EQ(kind3->parentCell->indexJ, 1) << "swapped next to its box";
    EXPECT_TRUE(matcher->FindACatBoxPairWithActivePath(false)) << "a move is left after the shuffle";
}

// No cat stands where its box can be reached: the kind-2 cat is next to the kind-1 box and the other
// way round, a rock between them. No match can start, so only a check of the starting board helps.
constexpr const char* kNoMoveAtStart =
    R"({"version": 1, "board": {"columns": 5, "rows": 1}, "cells": ["..#.."],
  "cats": [{"id": 2, "at": [1, 0]}, {"id": 1, "at": [3, 0]}],
  "boxes": [{"cells": [[0, 0]], "accepts": [{"id": 1, "count": 1}]}, {"cells": [[4, 0]], "accepts": [{"id": 2, "count": 1}]}]})";

TEST_F(GameFlowTest, ABoardThatStartsWithoutAMoveIsShuffledOnceThePlayerCanAct) {
    const auto with = [](std::string level, const char* field) {
        return level.insert(level.size() - 1, field);
    };
    enum class Ready { AtOnce, CardClosed, FirstCat };
    struct Case {
        const char* name;
        std::string level;
        Ready ready;       // when the player can first act on the board
        int shuffles;      // shuffles once that moment has come
        const char* taps;  // taps counted when the shuffle is reported
    };
    const Case cases[] = {
        {"no move", kNoMoveAtStart, Ready::AtOnce, 1, "0"},
        {"no move under an intro card", with(kNoMoveAtStart, R"(, "intro": "rocks")"), Ready::CardClosed, 1,
         "0"},
        // The tutorial holds every box locked until its first cat: that is not a stuck board.
        {"no move in the tutorial", with(kNoMoveAtStart, R"(, "tutorial": true)"), Ready::FirstCat, 1, "1"},
        {"a move at the start", kQuick, Ready::AtOnce, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        trace.clear();
        MakeRuntime();
        Boot({c.level.c_str()});
        if (c.ready == Ready::CardClosed) {
            EXPECT_EQ(Count("sound:Shuffle"), 0) << "not while the card takes the taps and hides the banner";
            rt->FindObjectOfType<game::ui::IntroCard>(true)->OnTap();
        } else if (c.ready == Ready::FirstCat) {
            EXPECT_EQ(Count("sound:Shuffle"), 0);
            Tap(cats[0]);
        }
        Frames(60);
        ASSERT_EQ(Count("sound:Shuffle"), c.shuffles);
        if (c.shuffles == 0)
            continue;
        // The stuck check's own sequence, in its order.
        const std::string report = std::string("TrackEvent|Shuffle|1|") + c.taps + "|";
        EXPECT_EQ(Count(report), 1);
        EXPECT_EQ(Count("log:No possible move left. Shuffle start!"), 1);
        const auto line = IndexOf("log:No possible move left. Shuffle start!");
        EXPECT_LT(IndexOf(report), line);
        EXPECT_LT(line, IndexOf("sound:Shuffle"));
        EXPECT_TRUE(controller->hasShuffled());
        EXPECT_TRUE(matcher->FindACatBoxPairWithActivePath(false)) << "the cats were swapped to their boxes";
        Frames(600);
        EXPECT_EQ(Count("sound:Shuffle"), 1) << "checked once; later checks wait for a match to end";
    }
}

TEST_F(GameFlowTest, NoShuffleWhileAMoveIsLeft) {
    Boot({kTutorial});
    Tap(cats[0]);
    Tap(boxes[0]);
    Frames(40);
    EXPECT_EQ(Count("sound:Shuffle"), 0);
}

TEST_F(GameFlowTest, TheTutorialLeadsFromCatToBox) {
    Boot({kTutorial});
    auto* tutorial = rt->FindObjectOfType<game::Tutorial>(true);
    ASSERT_TRUE(tutorial->gameObject()->activeSelf());
    const engine::Vec3 overCat = tutorial->handTransform->position();
    Tap(boxes[0]);
    EXPECT_EQ(matcher->selectedBox, nullptr) << "boxes are locked until a cat is chosen";
    Tap(cats[0]);
    const engine::Vec3 overBox = tutorial->handTransform->position();
    EXPECT_NE(overBox, overCat);
    Tap(cats[1]);
    EXPECT_EQ(tutorial->handTransform->position(), overBox) << "a second cat keeps the hand over the box";
    Tap(boxes[0]);
    EXPECT_FALSE(tutorial->gameObject()->activeSelf());
    EXPECT_EQ(controller->tutorialStep(), 2);
}

TEST_F(GameFlowTest, TheRestartControlReplaysALevelInPlayButNotOneWon) {
    Boot({kQuick, kQuick});
    controller->OnClickRestart();  // in play
    Frames(1);
    EXPECT_EQ(Count("TrackLevelFail|1||"), 1);
    EXPECT_EQ(ActiveLevel(), "levels/level_1.json");
    Refresh();
    Tap(cats[0]);
    Tap(boxes[0]);
    Frames(40);  // won, the panel not yet shown
    controller->OnClickRestart();
    Frames(1);
    EXPECT_EQ(Count("TrackLevelFail|1||"), 1) << "no second report";
    EXPECT_EQ(ActiveLevel(), "levels/level_1.json") << "the level won stays, its result to come";
    Frames(120);
    EXPECT_EQ(Count("sound:Win"), 1) << "the success panel comes as usual";
}

TEST_F(GameFlowTest, TheRKeyReplaysWithoutTouchingProgress) {
    Boot({kQuick, kQuick}, 2);
    const int plays = game::AppManager::PlayCount();
    rt->input().QueueKeyPress(engine::Key::R);
    Frames(1);
    EXPECT_EQ(ActiveLevel(), "levels/level_2.json");
    EXPECT_EQ(game::AppManager::Level(), 2);
    EXPECT_EQ(game::AppManager::PlayCount(), plays);
    EXPECT_EQ(Count("TrackLevelFail|2||"), 0);
    EXPECT_EQ(Count("TrackLevelStart|2||"), 2) << "the reloaded level starts again";
}

TEST_F(GameFlowTest, TheRKeyDoesNothingOnceTheLevelIsWon) {
    Boot({kQuick, kQuick});
    Tap(cats[0]);
    Tap(boxes[0]);
    Frames(40);  // won; the next level is stored and the panel not yet up
    ASSERT_TRUE(controller->isLevelCompleted());
    rt->input().QueueKeyPress(engine::Key::R);
    Frames(1);
    EXPECT_EQ(ActiveLevel(), "levels/level_1.json");
    EXPECT_EQ(Count("TrackLevelStart|2||"), 0) << "level 1's board is not started as level 2";
    Frames(120);
    EXPECT_EQ(Count("sound:Win"), 1) << "the success panel still comes";
    EXPECT_EQ(game::AppManager::Level(), 2);
}

TEST_F(GameFlowTest, TheRKeyReplaysTheLevelItsFileNameSharesWithAnother) {
    Boot({kQuick, kQuick}, 1, {"a/level.json", "b/level.json"});
    rt->input().QueueKeyPress(engine::Key::Right);
    Frames(1);
    ASSERT_EQ(ActiveLevel(), "levels/b/level.json");
    rt->input().QueueKeyPress(engine::Key::R);
    Frames(1);
    EXPECT_EQ(ActiveLevel(), "levels/b/level.json") << "not the first level of that name";
}

}  // namespace
