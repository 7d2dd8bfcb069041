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

/// Empty when `text` is a finite decimal number (digits, a point, an exponent; no sign but a leading
/// minus, no "inf" or "nan") from `min` to `max`; otherwise what is wrong with it.
inline std::string FiniteNumberProblem(std::string_view text, double min, double max) {
    double value = 0;
    const char* end = text.data() + text.size();
    const bool number = !text.empty() && [&] {
        const auto [stop, error] = std::from_chars(text.data(), end, value);
        return error == std::errc{} && stop == end;
    }();
    if (!number || !std::isfinite(value) || value < min || value > max)
        return fmt::format("must be a number from {} to {}, not \"{}\"", min, max, text);
    return {};
}

/// The check of an option that takes a finite number from `min` to `max`.
inline CLI::Validator FiniteNumber(double min, double max) {
    return CLI::Validator([min, max](std::string& text) { return FiniteNumberProblem(text, min, max); }, "X");
}

}  // namespace cli
