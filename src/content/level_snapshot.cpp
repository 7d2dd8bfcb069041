// Level snapshot reading and writing.
#include "content/level_snapshot.hpp"

#include <fmt/format.h>

#include <system_error>

#include "content/json_document.hpp"
#include "content/json_field.hpp"
#include "content/level_file.hpp"

namespace content {

namespace {

constexpr std::size_t kMaxSnapshotBytes = std::size_t{1} << 20;

}  // namespace

// The hash covers the text LevelToJson makes, not the file's own bytes: reformatting a level file
// by hand keeps its fingerprint, while changing what LevelToJson writes changes fingerprints and
// outdates saved snapshots.
std::string LevelFingerprint(const LevelData& level) {
    // FNV-1a over the level as the level file writes it: the same level always gives the same text.
    std::uint64_t h = 0xcbf29ce484222325ull;
    // Unsigned, so a byte above 0x7F changes only the low eight bits of `h` and is not
    // sign-extended.
    for (unsigned char c : LevelToJson(level)) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    // Padded with zeros to 16 digits, so fingerprints have one length and compare as plain
    // strings.
    return fmt::format("{:016x}", h);
}

std::string SnapshotToJson(const LevelSnapshot& s) {
    std::string board = LevelToJson(s.board);
    // Indent the level one step so the file stays readable.
    std::string indented;
    // The last newline gets no indent. Only space between tokens changes, since JSON strings hold
    // newlines escaped.
    for (std::size_t i = 0; i < board.size(); ++i) {
        indented += board[i];
        if (board[i] == '\n' && i + 1 < board.size())
            indented += "  ";
    }
    while (!indented.empty() && (indented.back() == '\n' || indented.back() == ' '))
        indented.pop_back();
    // Tests whether a count is there, not its value: 0 taps are written, and an absent count stays
    // absent when read back.
    const std::string moves = s.moves ? fmt::format("  \"moves\": {},\n", *s.moves) : "";
    return fmt::format(
        "{{\n  \"version\": {},\n  \"levelNumber\": {},\n  \"scene\": {},\n  \"levelFingerprint\": {},\n"
        "{}  \"board\": {}\n}}\n",
        kSnapshotVersion, s.levelNumber, nlohmann::json(s.scene).dump(),
        nlohmann::json(s.levelFingerprint).dump(), moves, indented);
}

namespace {

/// Reads the snapshot from its parsed document.
SnapshotReadResult ReadSnapshotDocument(JsonDocument& doc, const std::filesystem::path& file) {
    // `found` is set before any check, so a damaged snapshot comes back as found, without a
    // snapshot and with an error, unlike a missing file.
    SnapshotReadResult result;
    result.found = true;
    LevelSnapshot snapshot;
    const JsonField root = doc.root();
    if (root.Fields({"version", "levelNumber", "scene", "levelFingerprint", "board"}, {"moves"})) {
        if (const auto version = root["version"].Int(); version && *version != kSnapshotVersion) {
            root["version"].Fault(fmt::format("version {} is not this build's snapshot version {}", *version,
                                              kSnapshotVersion));
        }
        snapshot.levelNumber = root["levelNumber"].Int(1).value_or(0);
        snapshot.scene = root["scene"].String().value_or("");
        snapshot.levelFingerprint = root["levelFingerprint"].String().value_or("");
        // Asked only when present, so a snapshot without the count reads as valid with `moves`
        // empty.
        if (root["moves"].present())
            snapshot.moves = root["moves"].Int(0, kMaxSnapshotMoves);
    }
    // Must come before the board is parsed, which relies on the field being there. Faults inside
    // the board therefore show only once the outer fields have none.
    if (!doc.ok()) {
        result.error = doc.DescribeFaults();
        return result;
    }
    // The board is a level file of its own, checked by the level reader.
    const LevelParseResult board = ParseLevel(root["board"].value().dump(), file.string() + ": board");
    if (!board.ok()) {
        result.error = board.DescribeErrors();
        return result;
    }
    snapshot.board = *board.level;
    result.snapshot = std::move(snapshot);
    return result;
}

}  // namespace

// symlink_status looks at the link itself, so a link to a missing target counts as there and goes
// on to the load instead of passing for no snapshot.
SnapshotReadResult ReadSnapshot(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec)))
        return {};
    JsonDocument doc = JsonDocument::Load(file, kMaxSnapshotBytes);
    return ReadSnapshotDocument(doc, file);
}

// The text is already in hand, so the file is not looked for and `found` is true whatever the text
// holds.
SnapshotReadResult ReadSnapshotText(std::string_view text, const std::filesystem::path& file) {
    JsonDocument doc = JsonDocument::Parse(text, file.string());
    return ReadSnapshotDocument(doc, file);
}

}  // namespace content
