// Whole numbers typed on a command line, checked as the text typed. Command-line libraries on their own
// turn "-1" into the largest unsigned value, clamp a number past the type's end without a word, and take
// "1e3" or "2.0" for numbers; this takes decimal digits alone.
#pragma once

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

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

/// WholeNumberProblem for a validator that may rewrite the text: a whole number is handed on without
/// its leading zeros, since command-line libraries read "010" as the octal 8.
inline std::string CheckWholeNumber(std::string& text, std::uint64_t min, std::uint64_t max) {
    std::string problem = WholeNumberProblem(text, min, max);
    if (problem.empty()) {
        const auto first = text.find_first_not_of('0');
        text = first == std::string::npos ? "0" : text.substr(first);
    }
    return problem;
}

}  // namespace engine
