// The JSON reading layer: every way text can fail to be a data file becomes a fault with the source
// and the place, nothing escapes as an exception, and the field accessors check types and ranges on
// the stored value (huge integers are refused, never wrapped).
#include "content/json_document.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <limits>

#include "content/json_field.hpp"
#include "support/temp_dir.hpp"

namespace {

using content::JsonDocument;
using content::JsonField;

// The text is a std::string because one case holds a NUL byte in its middle; a plain character
// pointer would end there and the parser would see only "[1,".
struct ParseCase {
    const char* name;
    std::string text;
    const char* place;    // where the single fault must be
    const char* message;  // a part of its message
};

// GoogleTest finds this overload through the namespace of the type and prints the case name in its
// output instead of the raw bytes of the struct. It must therefore stay in the same namespace as
// ParseCase.
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.name;
}

class JsonParseFaultTest : public testing::TestWithParam<ParseCase> {};

TEST_P(JsonParseFaultTest, BecomesOneFaultWithItsPlace) {
    // Parse reports failure through the returned document, so nothing is caught here: an exception
    // would fail the test by itself.
    JsonDocument doc = JsonDocument::Parse(GetParam().text, "data.json");
    EXPECT_FALSE(doc.ok());
    // This has to be an ASSERT, since the checks below index the first fault. Exactly one is
    // wanted, so follow-on faults from the same broken text fail the case too.
    ASSERT_EQ(doc.faults().size(), 1u) << doc.DescribeFaults();
    EXPECT_EQ(doc.faults()[0].source, "data.json");
    EXPECT_EQ(doc.faults()[0].place, GetParam().place) << doc.DescribeFaults();
    // Only a part is searched for, which leaves room for wording around it, while source and place
    // are compared whole.
    EXPECT_NE(doc.faults()[0].message.find(GetParam().message), std::string::npos) << doc.DescribeFaults();
}

// Columns count from 1 and point at the last character read. In the missing comma case the
// unexpected token "b" fills columns 9 to 11, so the fault is at 11. A token cut by a line end is
// placed on the newline itself, still on its own line: the open string has x at column 9 and the
// fault at 10. Empty text has read nothing, hence column 0. Duplicate keys are placed by the path
// of the object that holds them, even when both values are equal, and the nesting fault has an
// empty place.
const ParseCase kParseCases[] = {
    {"NumberBeyondADouble", "{\n  \"x\": 1e400\n}", "line 2, column 12", "a number too large to read"},
    {"NegativeNumberBeyondADouble", "[-1e400]", "line 1, column 7", "too large"},
    {"MissingComma", "{\"a\": 1 \"b\": 2}", "line 1, column 11", "not valid JSON"},
    {"TrailingText", "{} x", "line 1, column 4", "not valid JSON"},
    {"StringLeftOpenAtTheLineEnd", "{\n  \"a\": \"x\n}", "line 2, column 10", "not valid JSON"},
    {"NumberCutAtTheLineEnd", "{\n  \"version\": 1.\n}", "line 2, column 16", "not valid JSON"},
    {"Empty", "", "line 1, column 0", "not valid JSON"},
    {"NotUtf8", "[\"\xff\"]", "line 1, column 3", "not valid JSON"},
    {"NulByte", std::string("[1,\0 2]", 7), "line 1, column 4", "not valid JSON"},
    {"Comment", "// note\n{}", "line 1, column 1", "not valid JSON"},
    {"DuplicateKey", R"({"a": {"b": 1, "b": 2}})", "a", "field \"b\" appears twice"},
    {"DuplicateKeyInArray", R"({"list": [{}, {"k": 1, "k": 1}]})", "list[1]", "field \"k\" appears twice"},
    {"DeepNesting", std::string(100, '[') + std::string(100, ']'), "", "nested more than 64 deep"},
};

// The case name becomes part of the test name, so GoogleTest needs it to be unique in the table
// and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Table, JsonParseFaultTest, testing::ValuesIn(kParseCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(JsonDocumentTest, LongLibraryMessagesAreCut) {
    // With no closing quote the bad token is the whole rest of the input, 100000 characters, so a
    // message that quoted it in full would be far over the limit checked below.
    const std::string huge = "[\"" + std::string(100000, 'a');  // an unterminated string
    JsonDocument doc = JsonDocument::Parse(huge, "long.json");
    ASSERT_EQ(doc.faults().size(), 1u);
    EXPECT_LT(doc.faults()[0].message.size(), 300u);
}

TEST(JsonDocumentTest, LoadRefusesWhatIsNotARegularFileOfBoundedSize) {
    testing_support::TempDir dir;
    // The file is 102 bytes of valid JSON, spaces and then an empty object, so its size is the one
    // reason to refuse it under the limit of 64. The temporary stream is destroyed at the end of
    // the statement, which flushes and closes the file before Load looks at it.
    std::ofstream(dir / "big.json") << std::string(100, ' ') << "{}";
    ::mkfifo((dir / "fifo.json").c_str(), 0600);
    // Opening a FIFO for reading normally waits for a writer, and /dev/zero has no end, so a
    // loader that simply opened and read these would hang the test or run on without reaching an
    // end of file.
    const std::pair<std::filesystem::path, const char*> cases[] = {
        {dir / "missing.json", "cannot be opened"},
        {dir / "fifo.json", "is a FIFO, not a regular file"},
        {"/dev/zero", "is a character device, not a regular file"},
        {dir.path(), "is a folder"},
        {dir / "big.json", "more than the 64 bytes allowed"},
    };
    for (const auto& [file, message] : cases) {
        JsonDocument doc = JsonDocument::Load(file, 64);
        EXPECT_FALSE(doc.parsed());
        ASSERT_EQ(doc.faults().size(), 1u) << file;
        // With no name given, the source of the fault is the path as it was passed in.
        EXPECT_EQ(doc.faults()[0].source, file.string());
        EXPECT_NE(doc.faults()[0].message.find(message), std::string::npos) << doc.DescribeFaults();
        // The root of a document that failed to load can still be asked for; it reads as absent.
        EXPECT_FALSE(doc.root().present());
    }
    // The third argument replaces the path as the source in fault texts. Searching backwards from
    // position 0 can match only at the start, so this is a prefix test.
    JsonDocument named = JsonDocument::Load(dir / "missing.json", 64, "sounds.json");
    EXPECT_EQ(named.DescribeFaults().rfind("sounds.json: cannot be opened", 0), 0u) << named.DescribeFaults();
}

// --- field access ----------------------------------------------------------------------------------

struct FieldCase {
    const char* name;
    const char* value;                           // the JSON value of field "v"
    // A std::function lets readers that capture bounds, such as Int(1, 32), share the table with
    // those that capture nothing.
    std::function<bool(const JsonField&)> read;  // true when the read gave a value
    const char* fault;                           // the fault message; empty when the value is good
};

void PrintTo(const FieldCase& c, std::ostream* os) {
    *os << c.name;
}

class JsonFieldTest : public testing::TestWithParam<FieldCase> {};

TEST_P(JsonFieldTest, ReadsOrNamesTheFault) {
    // The value is put inside an object in an array, so each expected fault also proves that the
    // path list[0].v is built up through both levels.
    JsonDocument doc =
        JsonDocument::Parse(std::string("{\"list\": [{\"v\": ") + GetParam().value + "}]}", "f.json");
    ASSERT_TRUE(doc.parsed()) << doc.DescribeFaults();
    const JsonField v = doc.root()["list"].Items().at(0)["v"];
    // The read must come before the fault checks, because reading through the field is what adds a
    // fault to the document.
    const bool read = GetParam().read(v);
    const std::string fault = GetParam().fault;
    // A value and a fault exclude each other: the read gives a value exactly when no fault is
    // expected.
    EXPECT_EQ(read, fault.empty());
    if (fault.empty()) {
        EXPECT_TRUE(doc.faults().empty()) << doc.DescribeFaults();
    } else {
        ASSERT_EQ(doc.faults().size(), 1u) << doc.DescribeFaults();
        EXPECT_EQ(doc.faults()[0].Describe(), "f.json: list[0].v: " + fault);
    }
}

// The bounds are captured by copy because the returned reader is stored in the table and runs long
// after this call has ended.
auto Int(int lo, int hi) {
    return [=](const JsonField& f) { return f.Int(lo, hi).has_value(); };
}
// Without arguments the bounds are those of a 32-bit int, as the fault texts show.
// 18446744073709551611 is 2^64 - 5 and would turn into -5 if it were narrowed before the check.
const auto kAnyInt = [](const JsonField& f) { return f.Int().has_value(); };
// 4294967301 is 2^32 + 5, so cutting it to 32 bits would give 5 and pass this lower bound; the
// check has to see the stored value.
const auto kAtLeastOne = [](const JsonField& f) { return f.Int(1).has_value(); };
const auto kUnsigned = [](const JsonField& f) { return f.Unsigned().has_value(); };
// The third argument is added to the fault after a semicolon and tells the user which value takes
// the place of the refused one.
const auto kUnit = [](const JsonField& f) { return f.Float(0.0f, 1.0f, "1 is used").has_value(); };
// The text 0.1 is read as a double slightly below the float 0.1f, yet it must pass as the lower
// bound; a plain comparison of the double with the widened float would refuse it.
const auto kPitch = [](const JsonField& f) { return f.Float(0.1f, 3.0f).has_value(); };
// The value must still be above 0 and finite as a float: 1e-60 would round to 0 and 1e39 exceeds
// the largest float, so both are refused. 3.4028235e+38, the usual rounded text of the largest
// float, is accepted although it is slightly above it.
const auto kPositive = [](const JsonField& f) { return f.PositiveFloat().has_value(); };
const auto kBool = [](const JsonField& f) { return f.Bool().has_value(); };
const auto kString = [](const JsonField& f) { return f.String().has_value(); };
const auto kPath = [](const JsonField& f) { return f.RelativePath().has_value(); };
const auto kFields = [](const JsonField& f) { return f.Fields({"a"}, {"b"}); };

// An empty fault means the read must succeed. 184467440737095516160 does not fit 64 bits and is
// held as a floating value, so its fault is about not being a whole number and not about a range.
// The path "sfx/a..b.wav" is good because its two dots are inside a name and do not form a parent
// step.
const FieldCase kFieldCases[] = {
    {"IntInRange", "32", Int(1, 32), ""},
    {"IntAboveRange", "33", Int(1, 32), "must be between 1 and 32, found 33"},
    {"IntDecimal", "1.5", kAnyInt, "must be a whole number, found 1.5"},
    {"IntText", "\"7\"", kAnyInt, "must be a whole number, found the text \"7\""},
    {"IntNull", "null", kAnyInt, "must be a whole number, found null"},
    {"IntArray", "[1]", kAnyInt, "must be a whole number, found an array"},
    // Beyond 32 bits and beyond 64: refused by value, never wrapped into range.
    {"IntOver32Bits", "2147483648", kAnyInt,
     "must be a whole number from -2147483648 to 2147483647, found 2147483648"},
    {"IntUnder32Bits", "-2147483649", kAtLeastOne, "must be at least 1, found -2147483649"},
    {"IntWrapsTo5", "4294967301", kAtLeastOne,
     "must be a whole number from 1 to 2147483647, found 4294967301"},
    {"IntWrapsToMinus5", "18446744073709551611", kAnyInt,
     "must be a whole number from -2147483648 to 2147483647, found 18446744073709551611"},
    {"IntBeyond64Bits", "184467440737095516160", kAnyInt,
     "must be a whole number, found 1.844674407370955e+20"},
    {"UnsignedMax", "18446744073709551615", kUnsigned, ""},
    {"UnsignedNegative", "-1", kUnsigned, "must be a whole number, 0 or more, found -1"},
    {"FloatRange", "1.5", kUnit, "must be a number from 0 to 1, found 1.5; 1 is used"},
    {"FloatBound", "0.1", kPitch, ""},
    {"FloatHuge", "1e300", kUnit, "must be a number from 0 to 1, found 1e+300; 1 is used"},
    {"PositiveZero", "0", kPositive, "must be above 0, found 0"},
    {"PositiveUnderflow", "1e-60", kPositive, "must be above 0, found 1e-60"},
    {"PositiveBeyondFloat", "1e39", kPositive, "must be above 0, found 1e+39"},
    {"PositiveFloatMaxText", "3.4028235e+38", kPositive, ""},
    {"BoolNumber", "1", kBool, "must be true or false, found 1"},
    {"StringObject", "{}", kString, "must be a string, found an object"},
    {"PathEscapes", "\"../secret.json\"", kPath,
     "must be a relative path inside its folder, found the text \"../secret.json\""},
    {"PathAbsolute", "\"/etc/passwd\"", kPath,
     "must be a relative path inside its folder, found the text \"/etc/passwd\""},
    {"PathEmpty", "\"\"", kPath, "must be a relative path inside its folder, found the text \"\""},
    {"PathInside", "\"sfx/a..b.wav\"", kPath, ""},
    {"FieldsNotObject", "[]", kFields, "must be an object, found an array"},
    {"LongTextIsCut", "\"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\"", kAnyInt,
     "must be a whole number, found the text \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa...\""},
};

INSTANTIATE_TEST_SUITE_P(Table, JsonFieldTest, testing::ValuesIn(kFieldCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(JsonFieldObjectTest, ReportsEveryMissingAndUnknownField) {
    JsonDocument doc = JsonDocument::Parse(R"({"box": {"c": 1, "d": 2, "b": 3}})", "o.json");
    const JsonField box = doc.root()["box"];
    // The first list holds the required fields and the second the optional ones. The result is
    // true although four faults follow: it tells that the value is an object, not that its fields
    // are right. Missing fields are reported before unknown ones, and b, being optional, gives no
    // fault.
    EXPECT_TRUE(box.Fields({"a", "e"}, {"b"}));
    EXPECT_EQ(doc.DescribeFaults(),
              "o.json: box: missing field \"a\"\n"
              "o.json: box: missing field \"e\"\n"
              "o.json: box.c: unknown field\n"
              "o.json: box.d: unknown field");
    // An absent field reads as nothing, without a fault of its own.
    EXPECT_FALSE(box["a"].present());
    EXPECT_FALSE(box["a"].Int().has_value());
    // Stepping into an absent field gives another absent field, so a chain of lookups needs no
    // check at each step.
    EXPECT_FALSE(box["a"]["deeper"].String().has_value());
    EXPECT_TRUE(box["a"].Items().empty());
    // Still the four faults from Fields: the reads of absent fields above added none, so one
    // missing field is not reported twice.
    EXPECT_EQ(doc.faults().size(), 4u);
}

}  // namespace
