// Level file reading, checking and writing: a round trip through the text format, and a table of broken
// files, each of which must name the file, the item and the fault.
#include "content/level_file.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>

#include "support/temp_dir.hpp"

namespace {

using content::LevelData;
using content::ParseLevel;
using nlohmann::json;

// A small valid level: 4 columns, 3 rows, one rock, two kinds of cat, two boxes.
json ValidLevel() {
    // Each call parses a fresh copy, so a test may change its level freely. The parts depend on
    // each other: two cats of id 1 and one of id 2 match the accepted counts 2 and 1, and no cat,
    // box or rock shares a cell. The second cat has a speed while the others leave it out, and the
    // second box leaves out slots and big, which brings the defaults into play. Many broken cases
    // rely on these exact positions and counts.
    return json::parse(R"({
      "version": 1,
      "board": { "columns": 4, "rows": 3 },
      "cells": ["....", ".#..", "...."],
      "cats": [
        { "id": 1, "at": [0, 0] },
        { "id": 1, "at": [1, 0], "speed": 3.5 },
        { "id": 2, "at": [3, 0] }
      ],
      "boxes": [
        { "cells": [[0, 2], [1, 2]], "accepts": [{ "id": 1, "count": 2 }], "slots": 3, "big": true },
        { "cells": [[3, 2]], "accepts": [{ "id": 2, "count": 1 }] }
      ],
      "tutorial": true,
      "hints": { "hintFrequency": 6, "continuesHintFrequencyForTheSamePair": 2.5 },
      "lighting": "Meadow"
    })");
}

TEST(LevelFileTest, ReadsEveryFieldAndDefaults) {
    const auto result = ParseLevel(ValidLevel().dump(), "valid.json");
    ASSERT_TRUE(result.ok()) << result.DescribeErrors();
    // The reference points into the result, which therefore has to stay alive for the rest of the
    // test; the ASSERT above guards the access to the level.
    const LevelData& level = *result.level;
    EXPECT_EQ(level.columns, 4);
    EXPECT_EQ(level.rows, 3);
    // The middle string is row 1; its rock is at column 1.
    EXPECT_TRUE(level.IsRock({1, 1}));
    EXPECT_FALSE(level.IsRock({1, 0}));
    EXPECT_FALSE(level.IsRock({1, 2}));
    ASSERT_EQ(level.cats.size(), 3u);
    // The first cat has no speed in the file, so 5 is the default.
    EXPECT_FLOAT_EQ(level.cats[0].speed, 5.0f);
    EXPECT_FLOAT_EQ(level.cats[1].speed, 3.5f);
    ASSERT_EQ(level.boxes.size(), 2u);
    EXPECT_EQ(level.boxes[0].slots, 3);
    EXPECT_TRUE(level.boxes[0].big);
    EXPECT_EQ(level.boxes[1].slots, 1);  // defaults to the assigned count
    EXPECT_FALSE(level.boxes[1].big);
    EXPECT_TRUE(level.tutorial);
    EXPECT_FLOAT_EQ(level.hints.continuesHintFrequencyForTheSamePair, 2.5f);
    EXPECT_EQ(level.lighting, "Meadow");
}

TEST(LevelFileTest, RoundTripKeepsTheLevelAndTheTextIsStable) {
    const auto first = ParseLevel(ValidLevel().dump(), "valid.json");
    ASSERT_TRUE(first.ok()) << first.DescribeErrors();
    // This text is the reference for the second half of the test, where the level is written,
    // loaded and turned into text again.
    const std::string text = content::LevelToJson(*first.level);
    // Hand-readable layout: one line per row string, per cat and per box.
    EXPECT_NE(text.find("\n    \"....\",\n    \".#..\",\n    \"....\"\n"), std::string::npos) << text;
    // The comma and newline are part of the match, so the cat must stand on one line of its own,
    // with its speed in the short form 3.5.
    EXPECT_NE(text.find("    { \"id\": 1, \"at\": [1, 0], \"speed\": 3.5 },\n"), std::string::npos) << text;
    EXPECT_NE(
        text.find("{ \"cells\": [[0, 2], [1, 2]], \"accepts\": [{ \"id\": 1, \"count\": 2 }], \"slots\": 3, "
                  "\"big\": true },\n"),
        std::string::npos)
        << text;

    const testing_support::TempDir dir;
    const auto path = dir / "level.json";
    // WriteLevelFile returns an error text, and an empty one means success.
    ASSERT_EQ(content::WriteLevelFile(*first.level, path.string()), "");
    const auto second = content::LoadLevelFile(path.string());
    ASSERT_TRUE(second.ok()) << second.DescribeErrors();
    // Comparing the whole text covers each field that is written out. A field missing from the
    // writer would be missing from both texts, so the rocks and box cells are also compared
    // directly below.
    EXPECT_EQ(content::LevelToJson(*second.level), text);
    EXPECT_EQ(second.level->blocked, first.level->blocked);
    EXPECT_EQ(second.level->boxes[0].cells, first.level->boxes[0].cells);
}

// The slowest speed kept is met exactly as written (the double 0.1 lies below the float 0.1f), and
// every speed kept writes back as itself.
TEST(LevelFileTest, SpeedsFromTheSlowestKeptUpReadAndWriteBack) {
    // The last value is the largest float written out as a double, so the loop covers both ends of
    // the accepted range.
    for (const double speed : {0.1, 0.25, 100.0, 3.4028234663852886e38}) {
        // The loop repeats the same checks, so a failure needs the speed beside it to be told
        // apart.
        SCOPED_TRACE(speed);
        json level = ValidLevel();
        // The second cat is used because it already has a speed of its own in the valid level.
        level["cats"][1]["speed"] = speed;
        const auto first = ParseLevel(level.dump(), "speed.json");
        ASSERT_TRUE(first.ok()) << first.DescribeErrors();
        // The comparison is exact on purpose: the speed must be the float nearest to the double,
        // with no tolerance to hide a lost digit.
        EXPECT_EQ(first.level->cats[1].speed, static_cast<float>(speed));
        // The written text goes through the same checks as a hand-made file, so a slowest speed
        // written even slightly too low would be refused here.
        const auto second = ParseLevel(content::LevelToJson(*first.level), "written.json");
        ASSERT_TRUE(second.ok()) << second.DescribeErrors();
        EXPECT_EQ(second.level->cats[1].speed, first.level->cats[1].speed);
    }
}

struct BrokenCase {
    const char* name;
    // The change is made on the parsed JSON in place, so each case states just its difference from
    // the valid level.
    std::function<void(json&)> breakIt;
    const char* item;     // the item the error must name
    const char* message;  // a part of the message
};

void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.name;
}

class BrokenLevelTest : public testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenLevelTest, NamesFileItemAndFault) {
    json level = ValidLevel();
    // The change comes after a fresh valid level is built, so cases cannot affect each other, and
    // the level is then turned back into text to pass through the whole parser.
    GetParam().breakIt(level);
    const auto result = ParseLevel(level.dump(), "broken.json");
    ASSERT_FALSE(result.ok());
    bool found = false;
    for (const auto& e : result.errors) {
        EXPECT_EQ(e.source, "broken.json");
        // Place and message must match in the same error. Other errors are allowed, because one
        // change can break several rules: giving the third cat id 1 leaves three cats for two
        // places and also a box waiting for id 2 with no cat.
        found =
            found || (e.place == GetParam().item && e.message.find(GetParam().message) != std::string::npos);
    }
    EXPECT_TRUE(found) << "wanted " << GetParam().item << ": " << GetParam().message << "\n got:\n"
                       << result.DescribeErrors();
}

// Rows are counted from the bottom while the strings are listed from the top: on a board of 3
// rows, cells[0] is row 2, which is why the short row case names row 2. An empty item stands for
// the top level of the file, as with the missing cats. Faults about totals have no single field to
// point at, so they name the cat ID instead of a path.
const BrokenCase kBrokenCases[] = {
    {"UnknownTopField", [](json& j) { j["colour"] = "red"; }, "colour", "unknown field"},
    {"UnknownCatField", [](json& j) { j["cats"][2]["name"] = "Tom"; }, "cats[2].name", "unknown field"},
    {"MissingCats", [](json& j) { j.erase("cats"); }, "", "missing field \"cats\""},
    {"MissingBoxCells", [](json& j) { j["boxes"][1].erase("cells"); }, "boxes[1]", "missing field \"cells\""},
    {"WrongTypeId", [](json& j) { j["cats"][0]["id"] = "1"; }, "cats[0].id", "whole number"},
    {"KindWithoutALookOfItsOwn", [](json& j) { j["boxes"][0]["accepts"][0]["id"] = 11; },
     "boxes[0].accepts[0].id", "must be between 1 and 10, found 11"},
    {"DecimalCount", [](json& j) { j["boxes"][0]["accepts"][0]["count"] = 1.5; }, "boxes[0].accepts[0].count",
     "whole number"},
    {"WrongTypeBig", [](json& j) { j["boxes"][0]["big"] = 1; }, "boxes[0].big", "true or false"},
    {"NegativeSpeed", [](json& j) { j["cats"][1]["speed"] = -2; }, "cats[1].speed", "above 0"},
    // A cat this slow moved by nothing a float can hold: it never arrived and the level was never won.
    {"CreepingSpeed", [](json& j) { j["cats"][1]["speed"] = 1e-30; }, "cats[1].speed",
     "must be at least 0.1 (cells a second), found 1e-30"},
    {"SpeedJustBelowTheLeast", [](json& j) { j["cats"][1]["speed"] = 0.0999; }, "cats[1].speed",
     "at least 0.1"},
    {"BoardTooWide", [](json& j) { j["board"]["columns"] = 33; }, "board.columns", "between 1 and 32"},
    {"UnknownVersion", [](json& j) { j["version"] = 2; }, "version", "version 2"},
    {"MissingRow", [](json& j) { j["cells"].erase(2); }, "cells", "has 2 rows, the board has 3"},
    {"ShortRow", [](json& j) { j["cells"][0] = "..."; }, "cells[0]", "row 2 has 3 characters"},
    {"BadCharacter", [](json& j) { j["cells"][1] = ".x.."; }, "cells[1]", "'x' at column 1"},
    {"CatOutsideBoard",
     [](json& j) {
         // A braced list of numbers becomes a JSON array, here [4, 0]. Columns run from 0 to 3 on
         // this board, so 4 is the first one outside.
         j["cats"][0]["at"] = {4, 0};
     },
     "cats[0].at", "outside the 4 x 3 board"},
    {"CellNotAPair", [](json& j) { j["boxes"][1]["cells"][0] = {3}; }, "boxes[1].cells[0]", "[column, row]"},
    {"BoxCellOutside",
     [](json& j) {
         // The column is good and the row is one below the lowest, so this checks the lower limit
         // where the cat case checks the upper.
         j["boxes"][1]["cells"][0] = {3, -1};
     },
     "boxes[1].cells[0]", "outside"},
    {"BoxCellTwice",
     [](json& j) {
         // The first cell of this box is already [0, 2], so the fault falls on the second entry,
         // the one that repeats it.
         j["boxes"][0]["cells"][1] = {0, 2};
     },
     "boxes[0].cells[1]", "listed twice"},
    {"TwoBoxesOnACell",
     [](json& j) {
         // The cell [1, 2] belongs to the first box. The later box gets the fault, and its message
         // names the earlier one.
         j["boxes"][1]["cells"][0] = {1, 2};
     },
     "boxes[1].cells", "covered by boxes[0]"},
    {"CatOnBox",
     [](json& j) {
         // The cell [3, 2] is inside the board and free of other cats, so the box standing there
         // is the one conflict.
         j["cats"][2]["at"] = {3, 2};
     },
     "cats[2]", "of boxes[1]"},
    {"TwoCatsOnACell",
     [](json& j) {
         // Both cats now stand on [0, 0]; as with boxes, the later item is named as the place and
         // the earlier one in the message.
         j["cats"][1]["at"] = {0, 0};
     },
     "cats[1]", "with cats[0]"},
    {"TooFewSlots", [](json& j) { j["boxes"][0]["slots"] = 1; }, "boxes[0].slots", "1 slots for 2 assigned"},
    {"CountBelowOne", [](json& j) { j["boxes"][1]["accepts"][0]["count"] = 0; }, "boxes[1].accepts[0].count",
     "must be between 1 and 1024, found 0"},
    {"IdTwiceInBox",
     [](json& j) {
         // The counts 1 and 1 still add up to the two cats of id 1 and fit the 3 slots, so the
         // repeated id is the one thing wrong.
         j["boxes"][0]["accepts"] = json::parse(R"([{ "id": 1, "count": 1 }, { "id": 1, "count": 1 }])");
     },
     "boxes[0].accepts[1].id", "listed twice"},
    {"CatsAndDemandsDiffer", [](json& j) { j["cats"][2]["id"] = 1; }, "cat ID 1",
     "3 cats on the board, but the boxes accept 2"},
    {"EmptyAccepts", [](json& j) { j["boxes"][1]["accepts"] = json::array(); }, "boxes[1].accepts",
     "at least one cat"},
    {"NoBoxes",
     [](json& j) {
         j["boxes"] = json::array();
         // The cats go as well, so that cats and accepted counts still agree at zero and the lack
         // of boxes is what remains to report.
         j["cats"] = json::array();
     },
     "boxes", "at least one box"},
    {"UnknownHintField", [](json& j) { j["hints"]["often"] = 2; }, "hints.often", "unknown field"},
};

INSTANTIATE_TEST_SUITE_P(Table, BrokenLevelTest, testing::ValuesIn(kBrokenCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LevelFileTest, CollectsEveryFaultNotJustTheFirst) {
    json level = ValidLevel();
    // The three changes are in different sections and of different kinds: an id below the range,
    // an unknown board character and a text in place of a number. Finding all of them proves that
    // checking goes on after a fault in an earlier section.
    level["cats"][0]["id"] = 0;
    level["cells"][1] = "?#..";
    level["boxes"][1]["slots"] = "one";
    const auto result = ParseLevel(level.dump(), "many.json");
    ASSERT_FALSE(result.ok());
    std::set<std::string> items;
    for (const auto& e : result.errors)
        items.insert(e.place);
    // Places are looked up in a set, so neither the order of the errors nor further ones matter.
    EXPECT_TRUE(items.count("cats[0].id"));
    EXPECT_TRUE(items.count("cells[1]"));
    EXPECT_TRUE(items.count("boxes[1].slots"));
}

TEST(LevelFileTest, SyntaxErrorsAndDuplicateKeysSayWhere) {
    const auto syntax =
        ParseLevel("{\n  \"version\": 1,\n  \"board\": { \"columns\": 4 \"rows\": 3 }\n}", "bad.json");
    // Broken syntax gives this one error alone; the fields that the cut text lacks are not
    // reported on top of it.
    ASSERT_EQ(syntax.errors.size(), 1u);
    // The missing comma is noticed at the token "rows", which fills columns 27 to 32 of the third
    // line, and the place is its last character.
    EXPECT_EQ(syntax.errors[0].place, "line 3, column 32");
    EXPECT_EQ(syntax.errors[0].Describe().rfind("bad.json: line 3, column 32: ", 0), 0u)
        << syntax.errors[0].Describe();

    std::string text = ValidLevel().dump();
    // The repeated key is put in as text because a JSON object in memory holds a key just once.
    // The search relies on dump writing no spaces, and 11 is the length of "speed":3.5 with its
    // quotes.
    text.replace(text.find("\"speed\":3.5"), 11, "\"speed\":3.5,\"speed\":4");
    const auto twice = ParseLevel(text, "twice.json");
    ASSERT_FALSE(twice.ok());
    ASSERT_EQ(twice.errors.size(), 1u) << twice.DescribeErrors();
    // The place is the object that holds the key twice, not the path of the field, which would not
    // be unique.
    EXPECT_EQ(twice.errors[0].place, "cats[1]");
    EXPECT_EQ(twice.errors[0].message, "field \"speed\" appears twice");
}

TEST(LevelFileTest, MissingFileIsAnErrorNotACrash) {
    const auto result = content::LoadLevelFile("/nonexistent/catnap/level.json");
    ASSERT_FALSE(result.ok());
    // The source is the path as passed in, so the user can see which file was looked for.
    EXPECT_EQ(result.errors[0].source, "/nonexistent/catnap/level.json");
}

}  // namespace
