// Decimal-number options of the tools, checked as the text typed. The command-line library's own range
// check lets "nan" through (it compares false both ways), and a share of NaN quietly turns every choice
// made with it into "no".
#pragma once

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace cli {

/// Reads `text` as a finite decimal number (digits, a point, an exponent; no sign but a leading minus,
/// no "inf" or "nan", no spaces) into `value`; false when it is not one.
inline bool ParseFiniteNumber(std::string_view text, double& value) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return !text.empty() && error == std::errc{} && stop == end && std::isfinite(value);
}

/// Empty when `text` is a finite decimal number from `min` to `max`; otherwise what is wrong with it.
inline std::string FiniteNumberProblem(std::string_view text, double min, double max) {
    double value = 0;
    if (!ParseFiniteNumber(text, value) || value < min || value > max)
        return fmt::format("must be a number from {} to {}, not \"{}\"", min, max, text);
    return {};
}

/// The check of an option that takes a finite number from `min` to `max`.
inline CLI::Validator FiniteNumber(double min, double max) {
    return CLI::Validator([min, max](std::string& text) { return FiniteNumberProblem(text, min, max); }, "X");
}

}  // namespace cli
