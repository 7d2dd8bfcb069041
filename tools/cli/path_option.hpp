// Path options of the tools. An empty value (`--out ""`, a variable that was never set) is refused
// instead of being taken for "not given": otherwise it quietly means the default folder or the current
// one, and a run meant for a scratch folder writes into the real one.
#pragma once

#include <CLI/CLI.hpp>
#include <string>

namespace cli {

/// The check of an option that names a file or folder: refuses an empty value. `what` is what it names
/// ("a folder", "the level file"). Add it before the option's other checks, so an empty value is told
/// as such.
inline CLI::Validator PathGiven(const std::string& what) {
    return CLI::Validator(
        [what](std::string& text) { return text.empty() ? "needs the name of " + what + ", not \"\"" : ""; },
        "");
}

}  // namespace cli
