// Data file reading.
#include "content/json_file.hpp"

#include <fstream>
#include <sstream>

namespace content {

// Binary mode keeps the bytes as they are, without line-end translation. An empty file is a
// success with empty text.
bool ReadTextFile(const std::filesystem::path& file, std::string& text, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be opened";
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    text = ss.str();
    return true;
}

// The library reports bad syntax by throwing; here it becomes a return value, and `doc` keeps its
// former content on failure.
bool ParseJson(const std::string& text, const std::string& source, nlohmann::json& doc, std::string& error) {
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        error = source + ": not valid JSON: " + e.what();
        return false;
    }
    return true;
}

}  // namespace content
