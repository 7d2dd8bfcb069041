// The preference loader: any bytes at prefs.json start the game. A file that reads clean is used as it
// is; a damaged one is set aside byte for byte, every value still valid is kept (checked against the
// JSON library's own reading of the file, where it can read it, and where it cannot, of the longest
// start of the file it reads as an object once closed after a member), and what was kept is on disk at
// once, so the next start reads it from a clean file.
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
    fs::path dir = ScratchFolder() / "prefs";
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

using Values = std::map<std::string, std::int32_t>;

Values WholeNumbers(const nlohmann::json& doc) {
    Values valid;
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

// The values a correct loader keeps, as the JSON library reads the file; nothing when it cannot.
std::optional<Values> ValidValues(std::string_view input) {
    if (input.size() > engine::kMaxPreferenceFileBytes)
        return Values{};  // too big to be a preference file: nothing kept
    const nlohmann::json doc = nlohmann::json::parse(input, nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
        return std::nullopt;
    return WholeNumbers(doc);
}

// For a file the library cannot read: the values of the longest start of it, cut at a comma or brace
// before the fault and closed, that it reads as an object. A loader keeps at least these (more where a
// number beyond a double's range, which the library refuses, comes after them).
std::optional<Values> ValuesBeforeTheFault(std::string_view input) {
    if (input.size() > engine::kMaxPreferenceFileBytes)
        return std::nullopt;
    std::size_t fault = input.size();
    try {
        const nlohmann::json whole = nlohmann::json::parse(input);
        return std::nullopt;  // the whole file reads: ValidValues holds the loader to it
    } catch (const nlohmann::json::parse_error& e) {
        fault = std::min<std::size_t>(e.byte, input.size());
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
    constexpr int kAttempts = 8;  // past that many cuts, the start is junk: no check
    int attempts = 0;
    for (std::size_t i = fault; i-- > 0 && attempts < kAttempts;) {
        if (input[i] != ',' && input[i] != '}')
            continue;
        ++attempts;
        const nlohmann::json doc =
            nlohmann::json::parse(std::string(input.substr(0, i)) + "}", nullptr, false);
        if (!doc.is_discarded() && doc.is_object())
            return WholeNumbers(doc);
    }
    return std::nullopt;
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
    Values loaded;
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
        if (const auto before = ValuesBeforeTheFault(input)) {
            for (const auto& [key, value] : *before)
                if (auto it = loaded.find(key); it == loaded.end() || it->second != value)
                    return "a value whole before the fault in the file was not kept";
        }
    }
    engine::Runtime again(options);
    if (again.prefs().quarantined())
        return "the file left after loading is damaged again";
    if (again.prefs().values() != loaded)
        return "the next start reads other values than were kept";
    return {};
}

}  // namespace catnap_fuzz
