// The level snapshot: the board of the level being played as it stands after the last finished move
// (free cats on their cells, boxes with what they still need, vanished boxes gone), kept in the
// player's data folder beside the progress so that a level survives quitting. It is a level of its
// own, in the level file's form, with the level number and the level file it was played from:
//
//   { "version": 1, "levelNumber": 12, "scene": "levels/level_012.json",
//     "levelFingerprint": "9c1d...", "moves": 14, "board": { ...a level file... } }
//
// The fingerprint is that of the level file's contents, so a snapshot of a level that has since been
// rebuilt counts as outdated. Writes are atomic: a kill at any moment leaves the old snapshot or the new
// one whole.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "content/level_data.hpp"

namespace content {

inline constexpr const char* kSnapshotFile = "level_snapshot.json";
inline constexpr int kSnapshotVersion = 1;
/// The most taps a snapshot may hold: far past any play, and far enough below the counter's limit that
/// the count cannot run over from there.
inline constexpr int kMaxSnapshotMoves = 1000000;

struct LevelSnapshot {
    int levelNumber = 0;
    std::string scene;
    std::string levelFingerprint;
    /// Taps made on the level so far; absent in the snapshots of earlier builds.
    std::optional<std::int32_t> moves;
    LevelData board;
};

/// A short, stable fingerprint of a level (of its contents as the level file writes them).
std::string LevelFingerprint(const LevelData& level);

std::string SnapshotToJson(const LevelSnapshot& snapshot);

struct SnapshotReadResult {
    bool found = false;                     ///< a snapshot file is there
    std::optional<LevelSnapshot> snapshot;  ///< set when it reads as a valid snapshot
    std::string error;                      ///< why it does not, naming the file and the fault
};

/// Reads the snapshot file; a missing file is not an error.
SnapshotReadResult ReadSnapshot(const std::filesystem::path& file);
/// Reads a snapshot from the text of the file `file` (which names it in the errors).
SnapshotReadResult ReadSnapshotText(std::string_view text, const std::filesystem::path& file);

}  // namespace content
