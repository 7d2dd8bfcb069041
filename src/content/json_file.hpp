// Reading small JSON data files (level list, lighting presets) with errors that name the file.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace content {

/// Reads a whole file; on failure `error` is "<file>: cannot be opened".
bool ReadTextFile(const std::filesystem::path& file, std::string& text, std::string& error);

/// Parses JSON text; on failure `error` is "<source>: not valid JSON: <position and reason>".
bool ParseJson(const std::string& text, const std::string& source, nlohmann::json& doc, std::string& error);

}  // namespace content
