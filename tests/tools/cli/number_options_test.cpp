// Number options of the tools: a seed of "-1" or one past 64 bits is refused, not wrapped round or
// clamped; a share of "nan", which the library's own range check lets through, is refused too; and the
// message says what was expected.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cli/finite_number.hpp"
#include "cli/whole_number.hpp"

namespace {

constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();

// Parses `--n TEXT` into a T checked by `check`, added as the tools add it; the error text when
// refused.
template <class T>
std::optional<std::string> Refusal(const CLI::Validator& check, const std::string& text, T* parsed,
                                   bool transform) {
    CLI::App app;
    T value{};
    if (transform)
        app.add_option("--n", value)->transform(check);
    else
        app.add_option("--n", value)->check(check);
    std::vector<std::string> args{text, "--n"};  // CLI11 takes them last first
    try {
        app.parse(args);
    } catch (const CLI::ParseError& e) {
        return std::string(e.what());
    }
    if (parsed)
        *parsed = value;
    return std::nullopt;
}

std::optional<std::string> WholeRefusal(const std::string& text, std::uint64_t min, std::uint64_t max,
                                        std::uint64_t* parsed = nullptr) {
    return Refusal(cli::WholeNumber(min, max), text, parsed, true);
}

std::optional<std::string> ShareRefusal(const std::string& text, double* parsed = nullptr) {
    return Refusal(cli::FiniteNumber(0, 1), text, parsed, false);
}

TEST(WholeNumberOption, TakesEveryNumberInItsRange) {
    struct Case {
        const char* text;
        std::uint64_t min, max, want;
    };
    for (const Case& c :
         {Case{"0", 0, kMax, 0}, Case{"18446744073709551615", 0, kMax, kMax}, Case{"1", 1, 1000000, 1},
          Case{"1000000", 1, 1000000, 1000000}, Case{"007", 1, 10, 7},
          // Leading zeros are decimal, though the library alone reads them as octal.
          Case{"010", 1, 100, 10}, Case{"09", 1, 100, 9}, Case{"000", 0, 10, 0}}) {
        std::uint64_t got = 0;
        const auto refusal = WholeRefusal(c.text, c.min, c.max, &got);
        EXPECT_FALSE(refusal) << c.text << ": " << refusal.value_or("");
        EXPECT_EQ(got, c.want) << c.text;
    }
}

TEST(WholeNumberOption, RefusesWhatTheLibraryWouldWrapClampOrMisread) {
    for (const char* text : {"-1", "18446744073709551616", "99999999999999999999999", "1e5", "0x10", "+5",
                             " 5", "5 ", "", "abc", "2.0"}) {
        const auto refusal = WholeRefusal(text, 0, kMax);
        ASSERT_TRUE(refusal) << '"' << text << "\" was taken";
        EXPECT_NE(refusal->find("--n: must be a whole number from 0 to 18446744073709551615, not \"" +
                                std::string(text) + "\""),
                  std::string::npos)
            << *refusal;
    }
    for (const char* text : {"0", "1000001"}) {
        const auto refusal = WholeRefusal(text, 1, 1000000);
        ASSERT_TRUE(refusal) << text << " was taken";
        EXPECT_NE(refusal->find("from 1 to 1000000"), std::string::npos) << *refusal;
    }
}

TEST(FiniteNumberOption, TakesEveryNumberInItsRange) {
    for (const auto& [text, want] : {std::pair{"0", 0.0}, std::pair{"1", 1.0}, std::pair{"0.25", 0.25},
                                     std::pair{"2.5e-1", 0.25}, std::pair{".5", 0.5}}) {
        double got = -1;
        const auto refusal = ShareRefusal(text, &got);
        EXPECT_FALSE(refusal) << text << ": " << refusal.value_or("");
        EXPECT_DOUBLE_EQ(got, want) << text;
    }
}

TEST(FiniteNumberOption, RefusesNanInfinityOutOfRangeAndStrayText) {
    for (const char* text : {"nan", "NaN", "inf", "-inf", "infinity", "1.5", "-0.1", "1e400", "", "abc",
                             "0.5x", " 0.5", "0,5"}) {
        const auto refusal = ShareRefusal(text);
        ASSERT_TRUE(refusal) << '"' << text << "\" was taken";
        EXPECT_NE(refusal->find("--n: must be a number from 0 to 1, not \"" + std::string(text) + "\""),
                  std::string::npos)
            << *refusal;
    }
}

}  // namespace
