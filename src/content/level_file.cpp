// Level file reader, checker and writer. The reader walks the JSON once, field by field, and notes every
// fault instead of stopping at the first; only text that is not JSON at all ends the reading early.
#include "content/level_file.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>

#include "content/json_document.hpp"
#include "content/json_field.hpp"
#include "engine/atomic_file_writer.hpp"

namespace content {

namespace {

using nlohmann::json;

// At least 1, so that columns > 0 can stand for "the board size is known" throughout the reader.
constexpr int kMinBoardSize = 1;
// Also keeps the cell indexes in CheckPlacement small: 1023 at most.
constexpr int kMaxBoardSize = 32;
// No box can take more cats than the largest board holds; larger counts could only overflow sums and
// build slot markers without end.
constexpr int kMaxCatsPerBox = kMaxBoardSize * kMaxBoardSize;
// Shared by reader and writer: LevelToJson leaves out a speed equal to this, and ReadCats puts it
// back. CatData's own default has the same value.
constexpr float kDefaultSpeed = 5.0f;
// A cat walks speed x frame time a frame: at 1e-30 it moved by less than a float can tell and never
// arrived, so the level could never be won. At the slowest speed kept one cell takes ten seconds.
constexpr float kMinSpeed = 0.1f;
// A 32 x 32 board with a cat on every free cell is about 40 KB of text.
constexpr std::size_t kMaxLevelFileBytes = std::size_t{1} << 20;

// The level's parts.

/// A cell reference [column, row]; bounds are checked when the board size is known (columns > 0).
std::optional<CellRef> ReadCell(const JsonField& v, const LevelData& level) {
    // Reads value() at once, so callers pass only present fields.
    if (!v.value().is_array() || v.value().size() != 2) {
        v.Fault(fmt::format("must be a cell [column, row], found {}", JsonField::Show(v.value())));
        return std::nullopt;
    }
    const auto items = v.Items();
    const auto column = items[0].Int();
    // The row is read only after a good column, so ["a", "b"] gives one fault, not two.
    const auto row = column ? items[1].Int() : std::nullopt;
    if (!column || !row)
        return std::nullopt;
    const CellRef c{*column, *row};
    // With the board unknown the cell is kept unchecked. That does no harm, because a missing or
    // refused board has already noted a fault and the level will not be returned.
    if (level.columns > 0 && !level.Contains(c)) {
        v.Fault(fmt::format("cell [{}, {}] is outside the {} x {} board", c.column, c.row, level.columns,
                            level.rows));
        return std::nullopt;
    }
    return c;
}

// Must run after the board is read, since it sizes the grid from it.
void ReadCells(const JsonField& cells, LevelData& level) {
    if (!cells.IsArray() || level.columns <= 0)
        return;
    // The grid gets its full size before any line is read, so IsRock can index every cell of the
    // board even where lines are missing or short; those cells stay free.
    level.blocked.assign(level.rows, std::vector<bool>(level.columns, false));
    const auto lines = cells.Items();
    if (static_cast<int>(lines.size()) != level.rows)
        cells.Fault(fmt::format("has {} rows, the board has {}", lines.size(), level.rows));
    // Only lines that have a row are read. Two lines on a board of 3 rows fill rows 2 and 1, and
    // row 0 stays free; a fourth line would be skipped.
    const int n = std::min(static_cast<int>(lines.size()), level.rows);
    for (int i = 0; i < n; ++i) {
        const int row = level.rows - 1 - i;  // top row first
        const auto text = lines[i].String();
        if (!text)
            continue;
        if (static_cast<int>(text->size()) != level.columns) {
            lines[i].Fault(fmt::format("row {} has {} characters, the board has {} columns", row,
                                       text->size(), level.columns));
        }
        for (std::size_t j = 0; j < text->size(); ++j) {
            const char ch = (*text)[j];
            // A rock past the last column is dropped without a new fault, since the line's length
            // is reported already; storing it would write outside the row.
            if (ch == '#') {
                if (static_cast<int>(j) < level.columns)
                    level.blocked[row][j] = true;
            } else if (ch != '.') {
                // Through unsigned char because plain char may be signed, and byte 0xc3 would then
                // be negative. A character of two UTF-8 bytes gives two faults, one for each byte.
                const unsigned code = static_cast<unsigned char>(ch);
                const std::string shown = code >= 0x20 && code < 0x7f ? fmt::format("'{}'", ch)
                                                                      : fmt::format("byte 0x{:02x}", code);
                lines[i].Fault(fmt::format("character {} at column {} is neither '.' nor '#'", shown, j));
            }
        }
    }
}

void ReadCats(const JsonField& cats, LevelData& level) {
    for (const JsonField& c : cats.Items()) {
        CatData cat;
        bool ok = false;
        if (c.Fields({"id", "at"}, {"speed"})) {
            const auto id = c["id"].Int(1, kCatKinds);
            // An absent "at" was reported by Fields, and ReadCell may not be called on it.
            const auto at = c["at"].present() ? ReadCell(c["at"], level) : std::nullopt;
            auto speed = c["speed"].PositiveFloat();
            if (speed && *speed < kMinSpeed) {
                c["speed"].Fault(fmt::format("must be at least {} (cells a second), found {}", kMinSpeed,
                                             c["speed"].value().dump()));
                // Clearing the speed marks it as refused, so the test below does not mistake the
                // cat for a good one.
                speed.reset();
            }
            // An empty speed has two meanings: left out, which is fine and takes the default, or
            // present but refused, which makes the cat faulty.
            ok = id && at && (speed || !c["speed"].present());
            if (ok)
                cat = {*id, *at, speed.value_or(kDefaultSpeed)};
        }
        // A faulty cat keeps its index, so later checks name the cats as the file numbers them.
        level.cats.push_back(ok ? cat : CatData{0, {-1, -1}, kDefaultSpeed});
    }
}

// Entries with a fault are left out of the box, so its sum covers only the good ones.
void ReadAccepts(const JsonField& accepts, BoxData& box) {
    const auto items = accepts.Items();
    if (accepts.IsArray() && items.empty())
        accepts.Fault("a box accepts at least one cat");
    for (const JsonField& a : items) {
        if (!a.Fields({"id", "count"}))
            continue;
        const auto id = a["id"].Int(1, kCatKinds);
        const auto count = a["count"].Int(1, kMaxCatsPerBox);
        if (!id || !count)
            continue;
        bool twice = false;
        for (const AcceptData& seen : box.accepts)
            twice = twice || seen.id == *id;
        // The first entry wins: ID 3 with count 2, then ID 3 with count 1, leaves the box asking
        // for 2. With IDs distinct and at most kCatKinds of them, the sum stays within 10 x 1024 =
        // 10240.
        if (twice) {
            a["id"].Fault(fmt::format("cat ID {} is listed twice in this box", *id));
        } else {
            box.accepts.push_back({*id, *count});
        }
    }
}

/// A box is drawn and tapped as the rectangle its cells span, so its cells must fill that rectangle: a
/// gap would be a cell under the box that is not the box's.
void CheckRectangle(const JsonField& field, const std::vector<CellRef>& cells) {
    // SpanOf gives a 1 x 1 span for no cells, which would add a false rectangle fault to a list
    // already reported as empty.
    if (cells.empty())
        return;
    // Example: [0, 0], [1, 0] and [0, 1] span 2 x 2 = 4 places but are 3 cells, so the gap at [1,
    // 1] is found without looking for it.
    const CellSpan span = SpanOf(cells);
    // The cells are distinct, so as many as the rectangle has places fill it.
    if (static_cast<std::size_t>(span.width()) * static_cast<std::size_t>(span.depth()) != cells.size()) {
        field.Fault(fmt::format("must fill a rectangle: {} cells span {} x {} cells from [{}, {}]",
                                cells.size(), span.width(), span.depth(), span.min.column, span.min.row));
    }
}

void ReadBoxes(const JsonField& boxes, LevelData& level) {
    const auto items = boxes.Items();
    if (boxes.IsArray() && items.empty())
        boxes.Fault("a level needs at least one box");
    for (const JsonField& b : items) {
        BoxData box;
        if (!b.Fields({"cells", "accepts"}, {"slots", "big"})) {
            // An empty box holds the index, so that "boxes[2]" in later faults is still the third
            // box of the file.
            level.boxes.push_back(box);
            continue;
        }
        const auto cells = b["cells"].Items();
        if (b["cells"].IsArray() && cells.empty())
            b["cells"].Fault("a box covers at least one cell");
        for (const JsonField& c : cells) {
            const auto cell = ReadCell(c, level);
            if (!cell)
                continue;
            // Repeats are dropped, which gives CheckRectangle the distinct cells it counts on.
            if (std::find(box.cells.begin(), box.cells.end(), *cell) != box.cells.end()) {
                c.Fault(fmt::format("cell [{}, {}] is listed twice", cell->column, cell->row));
            } else {
                box.cells.push_back(*cell);
            }
        }
        if (box.cells.size() == cells.size())  // a faulty cell is reported already
            CheckRectangle(b["cells"], box.cells);
        ReadAccepts(b["accepts"], box);
        // Must follow ReadAccepts. The sum is the default when "slots" is left out or refused.
        box.slots = box.AssignedCatCount();
        if (const auto slots = b["slots"].Int(1, kMaxCatsPerBox)) {
            box.slots = *slots;
            // Spare slots are allowed, too few are not: a box accepting 2 and 3 cats may have 6
            // slots but not 4.
            if (box.slots < box.AssignedCatCount()) {
                b["slots"].Fault(
                    fmt::format("{} slots for {} assigned cats", box.slots, box.AssignedCatCount()));
            }
        }
        box.big = b["big"].Bool().value_or(false);
        level.boxes.push_back(box);
    }
}

// Rules that span items: occupied cells and the balance of cats and demands.
void CheckPlacement(JsonDocument& doc, const LevelData& level) {
    if (level.columns <= 0)
        return;
    // One entry for each cell, holding the index of the first box or cat found there, or -1 for
    // none.
    std::vector<int> box_at(level.columns * level.rows, -1);
    std::vector<int> cat_at(level.columns * level.rows, -1);
    // Row by row: on a board 5 columns wide, [3, 2] is 2 x 5 + 3 = 13.
    auto index = [&](CellRef c) { return c.row * level.columns + c.column; };
    for (std::size_t b = 0; b < level.boxes.size(); ++b) {
        const auto& cells = level.boxes[b].cells;
        for (std::size_t k = 0; k < cells.size(); ++k) {
            int& owner = box_at[index(cells[k])];
            // A box's own cells are distinct, so an owner found here is an earlier box. It stays
            // the owner, and a third box on the cell is reported against the first.
            if (owner >= 0) {
                doc.Fault(fmt::format("boxes[{}].cells", b),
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
        const std::string item = fmt::format("cats[{}]", i);
        // Not an else-case of the cat check below: a cat standing both on a box and on another cat
        // gets both faults.
        if (box_at[index(at)] >= 0) {
            doc.Fault(item, fmt::format("stands on cell [{}, {}] of boxes[{}]", at.column, at.row,
                                        box_at[index(at)]));
        }
        int& other = cat_at[index(at)];
        if (other >= 0) {
            doc.Fault(item, fmt::format("stands on cell [{}, {}] with cats[{}]", at.column, at.row, other));
        } else {
            other = static_cast<int>(i);
        }
    }
}

// Cats and accepted counts must match for each ID, not just in total. Three cats of ID 2 against
// boxes accepting 1 and 1 are 3 and 2, a fault. An ID known to one side only is compared with 0,
// and the map gives the faults in rising ID order.
void CheckBalance(JsonDocument& doc, const LevelData& level) {
    // Counts in 64 bits: a file may hold thousands of boxes, each asking for up to kMaxCatsPerBox.
    std::map<int, std::pair<std::int64_t, std::int64_t>> per_id;  // id -> (cats, accepted)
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
            doc.Fault(
                fmt::format("cat ID {}", id),
                fmt::format("{} cats on the board, but the boxes accept {}", counts.first, counts.second));
        }
    }
}

// The order is fixed: board first, since cells, cats and boxes are checked against its size, then
// the parts, then the checks that compare them. A document that did not parse has an absent root,
// so everything is skipped and only the faults already noted are returned.
LevelParseResult ReadLevel(JsonDocument& doc) {
    LevelParseResult result;
    LevelData level;
    const JsonField root = doc.root();
    if (root.Fields({"version", "board", "cells", "cats", "boxes"},
                    {"tutorial", "hints", "lighting", "intro"})) {
        // An unknown version does not stop the reading, so the file's other faults are shown too.
        if (const auto version = root["version"].Int(1)) {
            level.version = *version;
            if (level.version != 1)
                root["version"].Fault(
                    fmt::format("version {} is not known; this build reads version 1", level.version));
        }
        const JsonField board = root["board"];
        if (board.Fields({"columns", "rows"})) {
            const auto columns = board["columns"].Int(kMinBoardSize, kMaxBoardSize);
            const auto rows = board["rows"].Int(kMinBoardSize, kMaxBoardSize);
            // Both or neither: a lone good number leaves the size at 0 x 0, which the later steps
            // take as unknown.
            if (columns && rows) {
                level.columns = *columns;
                level.rows = *rows;
            }
        }
        ReadCells(root["cells"], level);
        ReadCats(root["cats"], level);
        ReadBoxes(root["boxes"], level);
        level.tutorial = root["tutorial"].Bool().value_or(false);
        const JsonField hints = root["hints"];
        // Without "hints" this is false and no fault is noted, so the defaults of HintTiming stay.
        // The same holds for one missing field, through value_or.
        if (hints.Fields({}, {"hintFrequency", "continuesHintFrequencyForTheSamePair"})) {
            level.hints.hintFrequency =
                hints["hintFrequency"].PositiveFloat().value_or(level.hints.hintFrequency);
            level.hints.continuesHintFrequencyForTheSamePair =
                hints["continuesHintFrequencyForTheSamePair"].PositiveFloat().value_or(
                    level.hints.continuesHintFrequencyForTheSamePair);
        }
        if (const auto lighting = root["lighting"].String()) {
            level.lighting = *lighting;
            if (level.lighting.empty())
                root["lighting"].Fault("must name a lighting preset");
        }
        if (const auto intro = root["intro"].String()) {
            level.intro = *intro;
            if (level.intro.empty())
                root["intro"].Fault("must name an intro card (leave the field out for none)");
        }
        // These need the finished lists of cats and boxes, so they come last.
        CheckPlacement(doc, level);
        CheckBalance(doc, level);
    }
    // The faults are moved out, so the test below looks at the result's list and parsed(); the
    // document's ok() no longer tells anything.
    result.errors = doc.TakeFaults();
    if (result.errors.empty() && doc.parsed())
        result.level = std::move(level);
    return result;
}

}  // namespace

// Each error ends with a newline, the last one too; no errors give an empty text.
std::string LevelParseResult::DescribeErrors() const {
    std::string text;
    for (const auto& e : errors)
        text += e.Describe() + "\n";
    return text;
}

// The document is a local that lives through the reading, as its fields require; the result holds
// only copies.
LevelParseResult ParseLevel(std::string_view json_text, const std::string& source) {
    JsonDocument doc = JsonDocument::Parse(json_text, source);
    return ReadLevel(doc);
}

// No source is given, so the faults name the path.
LevelParseResult LoadLevelFile(const std::string& path) {
    JsonDocument doc = JsonDocument::Load(path, kMaxLevelFileBytes);
    return ReadLevel(doc);
}

// ---------------------------------------------------------------------------------------------------
// Writing. The layout is fixed by hand rather than by json::dump's indentation, so that small arrays
// stay on one line.

namespace {

// fmt writes the shortest digits that read back as the same float, so 0.1f is "0.1" and not a long
// tail of digits.
std::string Number(float v) {
    return fmt::format("{}", v);
}
std::string Cell(CellRef c) {
    return fmt::format("[{}, {}]", c.column, c.row);
}

}  // namespace

// Writes the level as it is, without the reader's checks. Doubled braces in the format strings
// stand for single ones.
std::string LevelToJson(const LevelData& level) {
    std::string out = "{\n";
    out += fmt::format("  \"version\": {},\n", level.version);
    out += fmt::format("  \"board\": {{ \"columns\": {}, \"rows\": {} }},\n", level.columns, level.rows);
    out += "  \"cells\": [\n";
    for (int row = level.rows - 1; row >= 0; --row) {
        std::string line;
        for (int column = 0; column < level.columns; ++column) {
            // A level built in code may have a `blocked` grid that is empty or too small; what it
            // lacks is written as free.
            const bool rock = row < static_cast<int>(level.blocked.size()) &&
                              column < static_cast<int>(level.blocked[row].size()) &&
                              level.blocked[row][column];
            line += rock ? '#' : '.';
        }
        // Row 0 is written last, so it is the one without a comma.
        out += fmt::format("    \"{}\"{}\n", line, row > 0 ? "," : "");
    }
    out += "  ],\n";
    out += "  \"cats\": [\n";
    for (std::size_t i = 0; i < level.cats.size(); ++i) {
        const CatData& cat = level.cats[i];
        // Exact comparison is right here: only a speed that the reader would restore to the very
        // same value may be left out.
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
        // Slots and size are written even when they equal the defaults, and fmt prints a bool as
        // true or false, which is valid JSON.
        out += fmt::format("    {{ \"cells\": [{}], \"accepts\": [{}], \"slots\": {}, \"big\": {} }}{}\n",
                           cells, accepts, box.slots, box.big, i + 1 < level.boxes.size() ? "," : "");
    }
    out += "  ],\n";
    out += fmt::format("  \"tutorial\": {},\n", level.tutorial);
    out += fmt::format(
        "  \"hints\": {{ \"hintFrequency\": {}, \"continuesHintFrequencyForTheSamePair\": {} }},\n",
        Number(level.hints.hintFrequency), Number(level.hints.continuesHintFrequencyForTheSamePair));
    // The reader refuses an empty intro, so the field is left out for none. "lighting" is then the
    // last field and must go without its comma.
    if (level.intro.empty()) {
        // Names go through json so that quotes and backslashes in them are escaped.
        out += fmt::format("  \"lighting\": {}\n", json(level.lighting).dump());
    } else {
        out += fmt::format("  \"lighting\": {},\n", json(level.lighting).dump());
        out += fmt::format("  \"intro\": {}\n", json(level.intro).dump());
    }
    out += "}\n";
    return out;
}

// The text is complete before the writer is called, so a failure while building it leaves the file
// untouched.
std::string WriteLevelFile(const LevelData& level, const std::string& path) {
    return engine::WriteFileAtomically(path, LevelToJson(level));
}

}  // namespace content
