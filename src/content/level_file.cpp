// Level file reader, checker and writer. The reader walks the JSON once, field by field, and notes every
// fault instead of stopping at the first; only text that is not JSON at all ends the reading early.
#include "content/level_file.hpp"

#include <fmt/format.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

namespace content {

namespace {

using nlohmann::json;

constexpr int kMinBoardSize = 1;
constexpr int kMaxBoardSize = 32;
constexpr float kDefaultSpeed = 5.0f;

// ---------------------------------------------------------------------------------------------------
// Duplicate keys: nlohmann keeps the last of two equal keys silently, which would hide a fault, so the
// parser callback tracks where it is and notes every key seen twice in one object.

class DuplicateKeyFinder {
public:
    bool operator()(int /*depth*/, json::parse_event_t event, json& parsed) {
        switch (event) {
            case json::parse_event_t::object_start:
            case json::parse_event_t::array_start:
                CountElement();
                frames_.push_back({event == json::parse_event_t::object_start, {}, {}, -1});
                break;
            case json::parse_event_t::object_end:
            case json::parse_event_t::array_end:
                if (!frames_.empty())
                    frames_.pop_back();
                break;
            case json::parse_event_t::key: {
                Frame& top = frames_.back();
                std::string key = parsed.get<std::string>();
                if (!top.keys.insert(key).second) {
                    duplicates.push_back({Path(), fmt::format("field \"{}\" appears twice", key)});
                }
                top.key = key;
                break;
            }
            case json::parse_event_t::value:
                CountElement();
                break;
        }
        return true;
    }

    std::vector<std::pair<std::string, std::string>> duplicates;  ///< (item, message)

private:
    struct Frame {
        bool object;
        std::set<std::string> keys;
        std::string key;
        int index;
    };

    void CountElement() {
        if (!frames_.empty() && !frames_.back().object)
            ++frames_.back().index;
    }

    // The path of the innermost open object, as the checker names items.
    std::string Path() const {
        std::string path;
        for (std::size_t i = 0; i + 1 < frames_.size(); ++i) {
            const Frame& f = frames_[i];
            if (f.object) {
                if (!path.empty())
                    path += '.';
                path += f.key;
            } else {
                path += fmt::format("[{}]", f.index);
            }
        }
        return path;
    }

    std::vector<Frame> frames_;
};

// ---------------------------------------------------------------------------------------------------
// Field access that notes faults.

std::string Join(const std::string& item, const std::string& field) {
    return item.empty() ? field : item + "." + field;
}

std::string Index(const std::string& item, std::size_t i) {
    return fmt::format("{}[{}]", item, i);
}

const char* TypeName(const json& v) {
    switch (v.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::object:
            return "an object";
        case json::value_t::array:
            return "an array";
        case json::value_t::string:
            return "a string";
        case json::value_t::boolean:
            return "true/false";
        case json::value_t::number_float:
            return "a decimal number";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
            return "a whole number";
        default:
            return "something else";
    }
}

class Checker {
public:
    explicit Checker(std::string source) : source_(std::move(source)) {}

    void Error(const std::string& item, std::string message) {
        errors_.push_back({source_, item, std::move(message)});
    }

    std::vector<LevelFileError> TakeErrors() { return std::move(errors_); }
    bool HasErrors() const { return !errors_.empty(); }

    /// Checks that `v` is an object with all `required` fields and no fields beyond `required` and
    /// `optional`. Returns false when `v` is not an object.
    bool Object(const json& v, const std::string& item, std::initializer_list<const char*> required,
                std::initializer_list<const char*> optional) {
        if (!v.is_object()) {
            Error(item, fmt::format("must be an object, found {}", TypeName(v)));
            return false;
        }
        for (const char* name : required) {
            if (!v.contains(name))
                Error(item, fmt::format("missing field \"{}\"", name));
        }
        for (const auto& [key, value] : v.items()) {
            bool known = false;
            for (const char* name : required)
                known = known || key == name;
            for (const char* name : optional)
                known = known || key == name;
            if (!known)
                Error(Join(item, key), "unknown field");
        }
        return true;
    }

    /// A whole number in [lo, hi]. Absent (and optional) fields leave `out` alone and return false.
    bool Int(const json& obj, const char* field, const std::string& item, int lo, int hi, int& out) {
        if (!obj.contains(field))
            return false;
        return IntValue(obj.at(field), Join(item, field), lo, hi, out);
    }

    bool IntValue(const json& v, const std::string& item, int lo, int hi, int& out) {
        if (!v.is_number_integer()) {
            Error(item, fmt::format("must be a whole number, found {}", TypeName(v)));
            return false;
        }
        const bool negative = v.is_number_unsigned() ? false : v.get<std::int64_t>() < 0;
        const std::int64_t value = negative ? v.get<std::int64_t>()
                                            : static_cast<std::int64_t>(std::min<std::uint64_t>(
                                                  v.get<std::uint64_t>(), std::uint64_t{1} << 62));
        if (value < lo || value > hi) {
            if (hi == std::numeric_limits<int>::max()) {
                Error(item, fmt::format("must be at least {}, found {}", lo, v.dump()));
            } else {
                Error(item, fmt::format("must be between {} and {}, found {}", lo, hi, v.dump()));
            }
            return false;
        }
        out = static_cast<int>(value);
        return true;
    }

    /// A positive finite number.
    bool Positive(const json& obj, const char* field, const std::string& item, float& out) {
        if (!obj.contains(field))
            return false;
        const json& v = obj.at(field);
        const std::string where = Join(item, field);
        if (!v.is_number()) {
            Error(where, fmt::format("must be a number, found {}", TypeName(v)));
            return false;
        }
        const double d = v.get<double>();
        if (!(d > 0.0) || !std::isfinite(d) || d > std::numeric_limits<float>::max()) {
            Error(where, fmt::format("must be above 0, found {}", v.dump()));
            return false;
        }
        out = static_cast<float>(d);
        return true;
    }

    bool Bool(const json& obj, const char* field, const std::string& item, bool& out) {
        if (!obj.contains(field))
            return false;
        const json& v = obj.at(field);
        if (!v.is_boolean()) {
            Error(Join(item, field), fmt::format("must be true or false, found {}", TypeName(v)));
            return false;
        }
        out = v.get<bool>();
        return true;
    }

    bool String(const json& obj, const char* field, const std::string& item, std::string& out) {
        if (!obj.contains(field))
            return false;
        const json& v = obj.at(field);
        if (!v.is_string()) {
            Error(Join(item, field), fmt::format("must be a string, found {}", TypeName(v)));
            return false;
        }
        out = v.get<std::string>();
        return true;
    }

    /// An array field; returns nullptr (after noting the fault) when present but not an array.
    const json* Array(const json& obj, const char* field, const std::string& item) {
        if (!obj.contains(field))
            return nullptr;
        const json& v = obj.at(field);
        if (!v.is_array()) {
            Error(Join(item, field), fmt::format("must be an array, found {}", TypeName(v)));
            return nullptr;
        }
        return &v;
    }

    /// A cell reference [column, row]; bounds are checked when the board size is known (columns > 0).
    bool Cell(const json& v, const std::string& item, int columns, int rows, CellRef& out) {
        if (!v.is_array() || v.size() != 2) {
            Error(item, fmt::format("must be a cell [column, row], found {}", v.dump()));
            return false;
        }
        CellRef c;
        const bool okc =
            IntValue(v[0], item, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), c.column);
        const bool okr = okc && IntValue(v[1], item, std::numeric_limits<int>::min(),
                                         std::numeric_limits<int>::max(), c.row);
        if (!okc || !okr)
            return false;
        if (columns > 0 && (c.column < 0 || c.column >= columns || c.row < 0 || c.row >= rows)) {
            Error(item,
                  fmt::format("cell [{}, {}] is outside the {} x {} board", c.column, c.row, columns, rows));
            return false;
        }
        out = c;
        return true;
    }

private:
    std::string source_;
    std::vector<LevelFileError> errors_;
};

// ---------------------------------------------------------------------------------------------------
// The level's parts.

void ReadCells(Checker& check, const json& root, LevelData& level) {
    const json* cells = check.Array(root, "cells", "");
    if (cells == nullptr || level.columns <= 0)
        return;
    level.blocked.assign(level.rows, std::vector<bool>(level.columns, false));
    if (static_cast<int>(cells->size()) != level.rows) {
        check.Error("cells", fmt::format("has {} rows, the board has {}", cells->size(), level.rows));
    }
    const int n = std::min(static_cast<int>(cells->size()), level.rows);
    for (int i = 0; i < n; ++i) {
        const std::string item = Index("cells", i);
        const json& line = (*cells)[i];
        const int row = level.rows - 1 - i;  // top row first
        if (!line.is_string()) {
            check.Error(item, fmt::format("must be a string, found {}", TypeName(line)));
            continue;
        }
        const std::string text = line.get<std::string>();
        if (static_cast<int>(text.size()) != level.columns) {
            check.Error(item, fmt::format("row {} has {} characters, the board has {} columns", row,
                                          text.size(), level.columns));
        }
        for (std::size_t j = 0; j < text.size(); ++j) {
            const char ch = text[j];
            if (ch == '#') {
                if (static_cast<int>(j) < level.columns)
                    level.blocked[row][j] = true;
            } else if (ch != '.') {
                const unsigned code = static_cast<unsigned char>(ch);
                const std::string shown = code >= 0x20 && code < 0x7f ? fmt::format("'{}'", ch)
                                                                      : fmt::format("byte 0x{:02x}", code);
                check.Error(item, fmt::format("character {} at column {} is neither '.' nor '#'", shown, j));
            }
        }
    }
}

void ReadCats(Checker& check, const json& root, LevelData& level) {
    const json* cats = check.Array(root, "cats", "");
    if (cats == nullptr)
        return;
    for (std::size_t i = 0; i < cats->size(); ++i) {
        const std::string item = Index("cats", i);
        const json& c = (*cats)[i];
        if (!check.Object(c, item, {"id", "at"}, {"speed"}))
            continue;
        CatData cat;
        bool ok = check.Int(c, "id", item, 1, std::numeric_limits<int>::max(), cat.id);
        if (c.contains("at"))
            ok = check.Cell(c.at("at"), Join(item, "at"), level.columns, level.rows, cat.at) && ok;
        if (c.contains("speed") && !check.Positive(c, "speed", item, cat.speed))
            ok = false;
        if (ok && c.contains("id") && c.contains("at"))
            level.cats.push_back(cat);
        else
            level.cats.push_back({0, {-1, -1}, kDefaultSpeed});  // keeps indices aligned with the file
    }
}

void ReadBoxes(Checker& check, const json& root, LevelData& level) {
    const json* boxes = check.Array(root, "boxes", "");
    if (boxes == nullptr)
        return;
    if (boxes->empty())
        check.Error("boxes", "a level needs at least one box");
    for (std::size_t i = 0; i < boxes->size(); ++i) {
        const std::string item = Index("boxes", i);
        const json& b = (*boxes)[i];
        BoxData box;
        if (!check.Object(b, item, {"cells", "accepts"}, {"slots", "big"})) {
            level.boxes.push_back(box);
            continue;
        }
        if (const json* cells = check.Array(b, "cells", item)) {
            if (cells->empty())
                check.Error(Join(item, "cells"), "a box covers at least one cell");
            for (std::size_t k = 0; k < cells->size(); ++k) {
                const std::string citem = Index(Join(item, "cells"), k);
                CellRef cell;
                if (!check.Cell((*cells)[k], citem, level.columns, level.rows, cell))
                    continue;
                bool twice = false;
                for (const CellRef& seen : box.cells)
                    twice = twice || seen == cell;
                if (twice) {
                    check.Error(citem, fmt::format("cell [{}, {}] is listed twice", cell.column, cell.row));
                } else {
                    box.cells.push_back(cell);
                }
            }
        }
        if (const json* accepts = check.Array(b, "accepts", item)) {
            if (accepts->empty())
                check.Error(Join(item, "accepts"), "a box accepts at least one cat");
            for (std::size_t k = 0; k < accepts->size(); ++k) {
                const std::string aitem = Index(Join(item, "accepts"), k);
                const json& a = (*accepts)[k];
                if (!check.Object(a, aitem, {"id", "count"}, {}))
                    continue;
                AcceptData accept;
                const bool okid = check.Int(a, "id", aitem, 1, std::numeric_limits<int>::max(), accept.id);
                const bool okcount =
                    check.Int(a, "count", aitem, 1, std::numeric_limits<int>::max(), accept.count);
                if (!okid || !okcount)
                    continue;
                bool twice = false;
                for (const AcceptData& seen : box.accepts)
                    twice = twice || seen.id == accept.id;
                if (twice) {
                    check.Error(Join(aitem, "id"),
                                fmt::format("cat ID {} is listed twice in this box", accept.id));
                } else {
                    box.accepts.push_back(accept);
                }
            }
        }
        box.slots = box.AssignedCatCount();
        if (check.Int(b, "slots", item, 1, std::numeric_limits<int>::max(), box.slots) &&
            box.slots < box.AssignedCatCount()) {
            check.Error(Join(item, "slots"),
                        fmt::format("{} slots for {} assigned cats", box.slots, box.AssignedCatCount()));
        }
        check.Bool(b, "big", item, box.big);
        level.boxes.push_back(box);
    }
}

// Rules that span items: occupied cells and the balance of cats and demands.
void CheckPlacement(Checker& check, const LevelData& level) {
    if (level.columns <= 0)
        return;
    std::vector<int> box_at(level.columns * level.rows, -1);
    std::vector<int> cat_at(level.columns * level.rows, -1);
    auto index = [&](CellRef c) { return c.row * level.columns + c.column; };
    for (std::size_t b = 0; b < level.boxes.size(); ++b) {
        const auto& cells = level.boxes[b].cells;
        for (std::size_t k = 0; k < cells.size(); ++k) {
            int& owner = box_at[index(cells[k])];
            if (owner >= 0) {
                check.Error(fmt::format("boxes[{}].cells", b),
                            fmt::format("cell [{}, {}] is covered by boxes[{}] as well", cells[k].column,
                                        cells[k].row, owner));
            } else {
                owner = static_cast<int>(b);
            }
        }
    }
    for (std::size_t i = 0; i < level.cats.size(); ++i) {
        const CellRef at = level.cats[i].at;
        if (!level.Contains(at))
            continue;  // already reported, or the cat itself was faulty
        const std::string item = Index("cats", i);
        if (box_at[index(at)] >= 0) {
            check.Error(item, fmt::format("stands on cell [{}, {}] of boxes[{}]", at.column, at.row,
                                          box_at[index(at)]));
        }
        int& other = cat_at[index(at)];
        if (other >= 0) {
            check.Error(item, fmt::format("stands on cell [{}, {}] with cats[{}]", at.column, at.row, other));
        } else {
            other = static_cast<int>(i);
        }
    }
}

void CheckBalance(Checker& check, const LevelData& level) {
    std::map<int, std::pair<int, int>> per_id;  // id -> (cats, accepted)
    for (const CatData& cat : level.cats) {
        if (cat.id > 0)
            ++per_id[cat.id].first;
    }
    for (const BoxData& box : level.boxes) {
        for (const AcceptData& a : box.accepts)
            per_id[a.id].second += a.count;
    }
    for (const auto& [id, counts] : per_id) {
        if (counts.first != counts.second) {
            check.Error(
                fmt::format("cat ID {}", id),
                fmt::format("{} cats on the board, but the boxes accept {}", counts.first, counts.second));
        }
    }
}

}  // namespace

std::string LevelFileError::Describe() const {
    return item.empty() ? fmt::format("{}: {}", source, message)
                        : fmt::format("{}: {}: {}", source, item, message);
}

std::string LevelParseResult::DescribeErrors() const {
    std::string text;
    for (const auto& e : errors)
        text += e.Describe() + "\n";
    return text;
}

LevelParseResult ParseLevel(std::string_view json_text, const std::string& source) {
    LevelParseResult result;
    Checker check(source);
    DuplicateKeyFinder duplicates;
    json root;
    try {
        root = json::parse(json_text.begin(), json_text.end(), std::ref(duplicates));
    } catch (const json::parse_error& e) {
        // nlohmann's text reads "[json.exception.parse_error.101] parse error at line 3, column 5: ...";
        // keep the part that says where and what.
        std::string what = e.what();
        const auto at = what.find("at line ");
        if (at != std::string::npos) {
            const auto colon = what.find(": ", at);
            result.errors.push_back({source, what.substr(at + 3, colon - at - 3),
                                     colon == std::string::npos ? "not valid JSON" : what.substr(colon + 2)});
        } else {
            result.errors.push_back({source, "", fmt::format("not valid JSON ({})", what)});
        }
        return result;
    }
    for (const auto& [item, message] : duplicates.duplicates)
        check.Error(item, message);

    LevelData level;
    if (check.Object(root, "", {"version", "board", "cells", "cats", "boxes"},
                     {"tutorial", "hints", "lighting", "intro"})) {
        if (check.Int(root, "version", "", 1, std::numeric_limits<int>::max(), level.version) &&
            level.version != 1) {
            check.Error("version",
                        fmt::format("version {} is not known; this build reads version 1", level.version));
        }
        if (root.contains("board") && check.Object(root.at("board"), "board", {"columns", "rows"}, {})) {
            const json& board = root.at("board");
            int columns = 0;
            int rows = 0;
            const bool okc = check.Int(board, "columns", "board", kMinBoardSize, kMaxBoardSize, columns);
            const bool okr = check.Int(board, "rows", "board", kMinBoardSize, kMaxBoardSize, rows);
            if (okc && okr) {
                level.columns = columns;
                level.rows = rows;
            }
        }
        ReadCells(check, root, level);
        ReadCats(check, root, level);
        ReadBoxes(check, root, level);
        check.Bool(root, "tutorial", "", level.tutorial);
        if (root.contains("hints") &&
            check.Object(root.at("hints"), "hints", {},
                         {"hintFrequency", "continuesHintFrequencyForTheSamePair"})) {
            check.Positive(root.at("hints"), "hintFrequency", "hints", level.hints.hintFrequency);
            check.Positive(root.at("hints"), "continuesHintFrequencyForTheSamePair", "hints",
                           level.hints.continuesHintFrequencyForTheSamePair);
        }
        if (check.String(root, "lighting", "", level.lighting) && level.lighting.empty()) {
            check.Error("lighting", "must name a lighting preset");
        }
        if (check.String(root, "intro", "", level.intro) && level.intro.empty())
            check.Error("intro", "must name an intro card (leave the field out for none)");
        CheckPlacement(check, level);
        CheckBalance(check, level);
    }
    result.errors = check.TakeErrors();
    if (result.errors.empty())
        result.level = std::move(level);
    return result;
}

LevelParseResult LoadLevelFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        LevelParseResult result;
        result.errors.push_back({path, "", "cannot be opened for reading"});
        return result;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        LevelParseResult result;
        result.errors.push_back({path, "", "could not be read to its end"});
        return result;
    }
    return ParseLevel(text.str(), path);
}

// ---------------------------------------------------------------------------------------------------
// Writing. The layout is fixed by hand rather than by json::dump's indentation, so that small arrays
// stay on one line.

namespace {

std::string Number(float v) {
    return fmt::format("{}", v);
}
std::string Cell(CellRef c) {
    return fmt::format("[{}, {}]", c.column, c.row);
}

}  // namespace

std::string LevelToJson(const LevelData& level) {
    std::string out = "{\n";
    out += fmt::format("  \"version\": {},\n", level.version);
    out += fmt::format("  \"board\": {{ \"columns\": {}, \"rows\": {} }},\n", level.columns, level.rows);
    out += "  \"cells\": [\n";
    for (int row = level.rows - 1; row >= 0; --row) {
        std::string line;
        for (int column = 0; column < level.columns; ++column) {
            const bool rock = row < static_cast<int>(level.blocked.size()) &&
                              column < static_cast<int>(level.blocked[row].size()) &&
                              level.blocked[row][column];
            line += rock ? '#' : '.';
        }
        out += fmt::format("    \"{}\"{}\n", line, row > 0 ? "," : "");
    }
    out += "  ],\n";
    out += "  \"cats\": [\n";
    for (std::size_t i = 0; i < level.cats.size(); ++i) {
        const CatData& cat = level.cats[i];
        std::string speed =
            cat.speed != kDefaultSpeed ? fmt::format(", \"speed\": {}", Number(cat.speed)) : "";
        out += fmt::format("    {{ \"id\": {}, \"at\": {}{} }}{}\n", cat.id, Cell(cat.at), speed,
                           i + 1 < level.cats.size() ? "," : "");
    }
    out += "  ],\n";
    out += "  \"boxes\": [\n";
    for (std::size_t i = 0; i < level.boxes.size(); ++i) {
        const BoxData& box = level.boxes[i];
        std::string cells;
        for (std::size_t k = 0; k < box.cells.size(); ++k)
            cells += (k ? ", " : "") + Cell(box.cells[k]);
        std::string accepts;
        for (std::size_t k = 0; k < box.accepts.size(); ++k) {
            accepts += fmt::format("{}{{ \"id\": {}, \"count\": {} }}", k ? ", " : "", box.accepts[k].id,
                                   box.accepts[k].count);
        }
        out += fmt::format("    {{ \"cells\": [{}], \"accepts\": [{}], \"slots\": {}, \"big\": {} }}{}\n",
                           cells, accepts, box.slots, box.big, i + 1 < level.boxes.size() ? "," : "");
    }
    out += "  ],\n";
    out += fmt::format("  \"tutorial\": {},\n", level.tutorial);
    out += fmt::format(
        "  \"hints\": {{ \"hintFrequency\": {}, \"continuesHintFrequencyForTheSamePair\": {} }},\n",
        Number(level.hints.hintFrequency), Number(level.hints.continuesHintFrequencyForTheSamePair));
    if (level.intro.empty()) {
        out += fmt::format("  \"lighting\": {}\n", json(level.lighting).dump());
    } else {
        out += fmt::format("  \"lighting\": {},\n", json(level.lighting).dump());
        out += fmt::format("  \"intro\": {}\n", json(level.intro).dump());
    }
    out += "}\n";
    return out;
}

std::string WriteLevelFile(const LevelData& level, const std::string& path) {
    namespace fs = std::filesystem;
    const std::string text = LevelToJson(level);
    const fs::path target(path);
    fs::path temp = target;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out)
            return fmt::format("{}: cannot be opened for writing", temp.string());
        out << text;
        out.flush();
        if (!out)
            return fmt::format("{}: writing failed", temp.string());
    }
    std::error_code ec;
    fs::rename(temp, target, ec);
    if (ec) {
        fs::remove(temp, ec);
        return fmt::format("{}: cannot be replaced ({})", path, ec.message());
    }
    return {};
}

}  // namespace content
