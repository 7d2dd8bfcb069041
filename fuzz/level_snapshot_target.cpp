// The level snapshot kept in the player's data folder: any bytes in the snapshot file are refused with
// a reason naming the file, or read as a snapshot that writes (SnapshotToJson) and reads back as the
// same text. The input goes through a real file, as the game reads it.
#include <filesystem>
#include <fstream>

#include "content/level_file.hpp"
#include "content/level_snapshot.hpp"
#include "fuzz_targets.hpp"
#include "scratch_folder.hpp"

namespace catnap_fuzz {

namespace {

content::SnapshotReadResult ReadFrom(const std::filesystem::path& file, std::string_view bytes) {
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    auto read = content::ReadSnapshot(file);
    std::error_code ec;
    std::filesystem::remove(file, ec);
    return read;
}

}  // namespace

std::string FuzzLevelSnapshot(std::string_view input) {
    const std::filesystem::path file = ScratchFolder() / "level_snapshot.json";
    const auto first = ReadFrom(file, input);
    if (!first.found)
        return "a snapshot file that was there was not found";
    if (!first.snapshot) {
        if (first.error.rfind(file.string() + ": ", 0) != 0)
            return "a refused snapshot without its file: " + first.error;
        return {};
    }
    const std::string text = content::SnapshotToJson(*first.snapshot);
    const auto second = ReadFrom(file, text);
    if (!second.snapshot)
        return "an accepted snapshot was written as one that is refused: " + second.error + "\n" + text;
    if (content::SnapshotToJson(*second.snapshot) != text)
        return "an accepted snapshot read back differently:\n" + text;
    return {};
}

}  // namespace catnap_fuzz
