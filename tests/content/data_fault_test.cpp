// Fault texts: how a fault reads, and how a quote from a file is cut short.
#include "content/data_fault.hpp"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using content::DataFault;

// Checks the two texts that go into fault messages: the file, place and reason joined by colons,
// with several faults on separate lines, and a quote cut to a length without breaking a UTF-8
// character. The quotes are tested as a table, one named test per row.
TEST(DataFaultTest, DescribeLeavesOutAnEmptyPlace) {
    EXPECT_EQ((DataFault{"levels/level_003.json", "boxes[2]", "too big"}).Describe(),
              "levels/level_003.json: boxes[2]: too big");
    EXPECT_EQ((DataFault{"sounds.json", "", "cannot be opened"}).Describe(), "sounds.json: cannot be opened");
    EXPECT_EQ(content::DescribeFaults({{"a", "", "x"}, {"b", "p", "y"}}), "a: x\nb: p: y");
}

struct ShortenCase {
    const char* name;
    std::string text;
    // Counted in bytes, without the "..." that is added after a cut.
    std::size_t limit;
    std::string expected;
    // Found by GoogleTest when it prints a parameter, so a row shows as its name.
    friend void PrintTo(const ShortenCase& c, std::ostream* os) { *os << c.name; }
};

class ShortenedTextTest : public testing::TestWithParam<ShortenCase> {};

TEST_P(ShortenedTextTest, CutsAtTheLimitWithoutSplittingACharacter) {
    // A cut that lands inside a character moves back to its start: a limit of 4 in "ab猫cd" would
    // keep two of the three bytes, so only "ab" stays.
    EXPECT_EQ(content::ShortenedText(GetParam().text, GetParam().limit, "..."), GetParam().expected);
}

// "é" is two bytes (C3 A9), "猫" three (E7 8C AB).
INSTANTIATE_TEST_SUITE_P(
    Cases, ShortenedTextTest,
    testing::Values(ShortenCase{"Shorter", "abc", 5, "abc"}, ShortenCase{"Exactly", "abcde", 5, "abcde"},
                    ShortenCase{"Longer", "abcdefgh", 5, "abcde..."},
                    ShortenCase{"CutBeforeATwoByteCharacter", "abcd\xC3\xA9xyz", 5, "abcd..."},
                    ShortenCase{"CutAfterATwoByteCharacter", "abc\xC3\xA9xyz", 5, "abc\xC3\xA9..."},
                    ShortenCase{"CutInsideAThreeByteCharacter",
                                "ab\xE7\x8C\xAB"
                                "cd",
                                4, "ab..."},
                    ShortenCase{"NothingKept", "\xE7\x8C\xAB\xE7\x8C\xAB", 2, "..."}),
    [](const testing::TestParamInfo<ShortenCase>& info) { return std::string(info.param.name); });

}  // namespace
