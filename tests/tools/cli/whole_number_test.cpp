// Whole-number options of the tools: a seed of "-1" or one past 64 bits is refused, not wrapped round or
// clamped, and the message says what was expected.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "cli/whole_number.hpp"

namespace {

constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();

// Parses `--n TEXT` into a 64-bit option checked from `min` to `max`; the error text when refused.
std::optional<std::string> Refusal(const std::string& text, std::uint64_t min, std::uint64_t max,
                                   std::uint64_t* parsed = nullptr) {
    CLI::App app;
    std::uint64_t value = 0;
    app.add_option("--n", value)->check(cli::WholeNumber(min, max));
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

TEST(WholeNumberOption, TakesEveryNumberInItsRange) {
    struct Case {
        const char* text;
        std::uint64_t min, max, want;
    };
    for (const Case& c :
         {Case{"0", 0, kMax, 0}, Case{"18446744073709551615", 0, kMax, kMax}, Case{"1", 1, 1000000, 1},
          Case{"1000000", 1, 1000000, 1000000}, Case{"007", 1, 10, 7}}) {
        std::uint64_t got = 0;
        const auto refusal = Refusal(c.text, c.min, c.max, &got);
        EXPECT_FALSE(refusal) << c.text << ": " << refusal.value_or("");
        EXPECT_EQ(got, c.want) << c.text;
    }
}

TEST(WholeNumberOption, RefusesWhatTheLibraryWouldWrapClampOrMisread) {
    for (const char* text : {"-1", "18446744073709551616", "99999999999999999999999", "1e5", "0x10", "+5",
                             " 5", "5 ", "", "abc", "2.0"}) {
        const auto refusal = Refusal(text, 0, kMax);
        ASSERT_TRUE(refusal) << '"' << text << "\" was taken";
        EXPECT_NE(refusal->find("--n: must be a whole number from 0 to 18446744073709551615, not \"" +
                                std::string(text) + "\""),
                  std::string::npos)
            << *refusal;
    }
    for (const char* text : {"0", "1000001"}) {
        const auto refusal = Refusal(text, 1, 1000000);
        ASSERT_TRUE(refusal) << text << " was taken";
        EXPECT_NE(refusal->find("from 1 to 1000000"), std::string::npos) << *refusal;
    }
}

}  // namespace
