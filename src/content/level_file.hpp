// Reading, checking and writing level files (docs/level-format.md). A level file is parsed strictly:
// every fault is collected with the file, the item and what is wrong, so one run of the loader or the
// level builder shows everything that needs fixing. Writing produces the same format, laid out for
// reading and editing by hand (one row string per line, one cat or box per line).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/data_fault.hpp"
#include "content/level_data.hpp"

namespace content {

/// One fault of a level file; its place is "cats[3].at", "boxes[1].cells[0]", "line 4, column 7".
using LevelFileError = DataFault;

/// The outcome of reading a level: the level when it has no fault, otherwise the faults.
struct LevelParseResult {
    std::optional<LevelData> level;
    std::vector<LevelFileError> errors;

    bool ok() const { return level.has_value(); }
    /// Every fault, one Describe() line each.
    std::string DescribeErrors() const;
};

/// Parses and checks the JSON text of a level. `source` names it in the errors.
LevelParseResult ParseLevel(std::string_view json_text, const std::string& source);

/// Reads and checks a level file; a file that cannot be read is reported as an error.
LevelParseResult LoadLevelFile(const std::string& path);

/// The level as level-file text (ends with a newline). Speed is written only where it differs from
/// the default.
std::string LevelToJson(const LevelData& level);

/// Writes the level file atomically (engine/atomic_file_writer.hpp), so a failed or killed write
/// leaves any older file whole. Returns an empty string on success, otherwise what went wrong.
std::string WriteLevelFile(const LevelData& level, const std::string& path);

}  // namespace content
