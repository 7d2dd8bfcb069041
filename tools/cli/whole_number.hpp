// Whole-number options of the tools, checked as the text typed (see engine/whole_number.hpp for why).
#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>
#include <string>

#include "engine/whole_number.hpp"

namespace cli {

/// The check of an option that takes a whole number from `min` to `max`. Add it with `transform()`:
/// it hands the number on without leading zeros, which `check()` would throw away.
inline CLI::Validator WholeNumber(std::uint64_t min, std::uint64_t max) {
    return CLI::Validator([min, max](std::string& text) { return engine::CheckWholeNumber(text, min, max); },
                          "N");
}

}  // namespace cli
