// One JSON data file being read: the bounded read of the file, the parse, and the list of faults that
// every reader of the file adds to. The parse turns every failure of the JSON library into a fault with
// the line and column (bad syntax, a number too large for a double such as 1e400, invalid UTF-8),
// refuses a key given twice in one object (the library would silently keep the last) and values nested
// deeper than any data file needs, so no input can make a reader throw, abort or run out of stack.
// Readers walk the document through JsonField (content/json_field.hpp).
#pragma once

#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "content/data_fault.hpp"

namespace content {

class JsonField;

/// The most bytes a data file may have; the largest shipped file is far below.
inline constexpr std::size_t kMaxDataFileBytes = std::size_t{4} << 20;
/// The deepest nesting of arrays and objects a data file may use.
inline constexpr int kMaxJsonDepth = 64;

class JsonDocument {
public:
    /// Reads `file` (a regular file of at most `maxBytes`) and parses it. `source` names it in the faults;
    /// empty means the file's path.
    static JsonDocument Load(const std::filesystem::path& file, std::size_t maxBytes = kMaxDataFileBytes,
                             std::string source = {});
    /// Parses `text`; `source` names it in the faults.
    static JsonDocument Parse(std::string_view text, std::string source);

    // Fields point into the document, so it stays where it was made.
    JsonDocument(const JsonDocument&) = delete;
    JsonDocument& operator=(const JsonDocument&) = delete;

    /// True when the text was read and is JSON; the reader then walks root().
    bool parsed() const { return parsed_; }
    /// The top value, with an empty place.
    JsonField root();

    const std::string& source() const { return source_; }
    void Fault(std::string place, std::string message);
    const std::vector<DataFault>& faults() const { return faults_; }
    std::vector<DataFault> TakeFaults() { return std::move(faults_); }
    bool ok() const { return parsed_ && faults_.empty(); }
    /// Every fault, one line each.
    std::string DescribeFaults() const;

private:
    /// Parses `text`, or notes `readError` when the file could not be read.
    JsonDocument(std::string source, std::string_view text, std::string readError);

    std::string source_;
    nlohmann::json root_;
    bool parsed_ = false;
    std::vector<DataFault> faults_;
};

}  // namespace content
