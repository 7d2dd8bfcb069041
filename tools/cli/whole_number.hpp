// Whole numbers on the tools' command lines, checked as the text typed. The command-line library on its
// own turns "-1" into the largest unsigned value, clamps a number past the type's end without a word,
// and words a refused number as a range up to the largest double.
#pragma once

#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

namespace cli {

/// Empty when `text` is a whole number from `min` to `max` in decimal digits alone (no sign, no
/// exponent, no spaces); otherwise what is wrong with it, for the line after the option's name.
inline std::string WholeNumberProblem(std::string_view text, std::uint64_t min, std::uint64_t max) {
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    const bool whole = !text.empty() && [&] {
        const auto [stop, error] = std::from_chars(text.data(), end, value);
        return error == std::errc{} && stop == end;
    }();
    if (!whole || value < min || value > max)
        return "must be a whole number from " + std::to_string(min) + " to " + std::to_string(max) +
               ", not \"" + std::string(text) + "\"";
    return {};
}

/// The check of an option that takes a whole number from `min` to `max`.
inline CLI::Validator WholeNumber(std::uint64_t min, std::uint64_t max) {
    return CLI::Validator([min, max](std::string& text) { return WholeNumberProblem(text, min, max); }, "N");
}

}  // namespace cli
