// The preference loader: any bytes at prefs.json start the game. A file that reads clean is used as it
// is; a damaged one is set aside byte for byte, every value still valid is kept (checked against the
// JSON library's own reading of the file, where it can read it), and what was kept is on disk at once,
// so the next start reads it from a clean file.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/preference_file.hpp"
#include "engine/preference_store.hpp"
#include "engine/runtime.hpp"
#include "fuzz_targets.hpp"
#include "scratch_folder.hpp"

namespace catnap_fuzz {

namespace {

namespace fs = std::filesystem;

// The preference folder, emptied for every input.
fs::path PreferenceFolder() {
    const fs::path dir = ScratchFolder() / "prefs";
    std::error_code ec;
    fs::remove_all(dir, ec);
    if (!fs::create_directory(dir, ec))
        std::abort();
    return dir;
}

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The values a correct loader keeps, as the JSON library reads the file; nothing when it cannot.
std::optional<std::map<std::string, std::int32_t>> ValidValues(std::string_view input) {
    if (input.size() > engine::kMaxPreferenceFileBytes)
        return std::map<std::string, std::int32_t>{};  // too big to be a preference file: nothing kept
    const nlohmann::json doc = nlohmann::json::parse(input, nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
        return std::nullopt;
    std::map<std::string, std::int32_t> valid;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const auto& v = it.value();
        if (v.is_number_unsigned()) {
            if (v.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<std::int32_t>::max()))
                valid[it.key()] = std::int32_t(v.get<std::uint64_t>());
        } else if (v.is_number_integer()) {
            const std::int64_t n = v.get<std::int64_t>();
            if (n >= std::numeric_limits<std::int32_t>::min() &&
                n <= std::numeric_limits<std::int32_t>::max())
                valid[it.key()] = std::int32_t(n);
        }
    }
    return valid;
}

}  // namespace

std::string FuzzPreferences(std::string_view input) {
    const fs::path dir = PreferenceFolder();
    {
        std::ofstream out(dir / engine::PreferenceStore::kFileName, std::ios::binary);
        out.write(input.data(), std::streamsize(input.size()));
    }
    engine::RuntimeOptions options;
    options.prefsDirectory = dir;
    options.consoleLog = false;
    options.prefsSaveMode = engine::PreferenceStore::SaveMode::Synchronous;
    std::map<std::string, std::int32_t> loaded;
    {
        engine::Runtime runtime(options);
        const engine::PreferenceStore& store = runtime.prefs();
        loaded = store.values();
        if (store.quarantined()) {
            if (ReadBytes(*store.quarantined()) != input)
                return "the set-aside copy differs from the original bytes";
        } else if (ReadBytes(dir / engine::PreferenceStore::kFileName) != input) {
            return "a file read as clean was changed";
        }
        if (const auto valid = ValidValues(input); valid && *valid != loaded)
            return "the values kept differ from the valid values of the file";
    }
    engine::Runtime again(options);
    if (again.prefs().quarantined())
        return "the file left after loading is damaged again";
    if (again.prefs().values() != loaded)
        return "the next start reads other values than were kept";
    return {};
}

}  // namespace catnap_fuzz
