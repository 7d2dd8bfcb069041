// Tolerant parsing, link resolution and never-replacing set-aside of the preference file.
#include "engine/preference_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <nlohmann/json.hpp>

namespace engine {

namespace fs = std::filesystem;

namespace {

// The JSON library refuses a whole document over one number beyond a double's range (1e400). Such a
// number is turned into `null` of the same width first, so only its own key is dropped.
void NeutraliseOutOfRangeNumbers(std::string& text) {
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
            continue;
        }
        if (c != '-' && (c < '0' || c > '9'))
            continue;
        std::size_t end = i;
        while (end < text.size() && text[end] != '\0' && std::strchr("0123456789+-.eE", text[end]) != nullptr)
            ++end;
        // strtod, not std::from_chars: the browser build's C++ library has no floating-point from_chars.
        // The token holds only digits, signs, '.' and exponents, so the locale does not enter.
        const std::string token = text.substr(i, end - i);
        char* stop = nullptr;
        errno = 0;
        std::strtod(token.c_str(), &stop);
        const bool outOfRange = errno == ERANGE;
        if (outOfRange && stop == token.c_str() + token.size() && end - i >= 4) {
            text.replace(i, 4, "null");
            std::fill(text.begin() + static_cast<std::ptrdiff_t>(i + 4),
                      text.begin() + static_cast<std::ptrdiff_t>(end), ' ');
        }
        i = end - 1;
    }
}

std::string Quoted(const std::string& key) {
    constexpr std::size_t kShown = 64;
    const nlohmann::json k = key.size() > kShown ? key.substr(0, kShown) + "..." : key;
    return k.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// What a value is, for the warning that drops it.
std::string Describe(const nlohmann::json& v) {
    if (v.is_number()) {
        std::string text = v.dump();
        return "the number " + (text.size() > 40 ? text.substr(0, 40) + "..." : text) +
               " is not a whole number from -2147483648 to 2147483647";
    }
    return std::string("a value of type ") + v.type_name() + " is not a whole number";
}

}  // namespace

PreferenceParse ParsePreferences(std::string_view input) {
    PreferenceParse result;
    std::string text(input);
    NeutraliseOutOfRangeNumbers(text);
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        result.fault = std::string("it is not valid JSON (") + e.what() + ")";
        return result;
    }
    if (!doc.is_object()) {
        result.fault = "it does not hold an object of keys and values";
        return result;
    }
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const auto& v = it.value();
        // Unsigned first: reading a huge unsigned value as signed would wrap it into range.
        if (v.is_number_unsigned() && v.get<std::uint64_t>() <= std::uint64_t(kMax)) {
            result.values[it.key()] = static_cast<std::int32_t>(v.get<std::uint64_t>());
        } else if (v.is_number_integer() && !v.is_number_unsigned() && v.get<std::int64_t>() >= kMin &&
                   v.get<std::int64_t>() <= kMax) {
            result.values[it.key()] = static_cast<std::int32_t>(v.get<std::int64_t>());
        } else {
            result.dropped.push_back(Quoted(it.key()) + ": " + Describe(v));
        }
    }
    return result;
}

fs::path ResolvePreferenceTarget(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(path, ec)))
        return path;
    // Followed by hand: the library's canonical forms stop at a link to a file not made yet.
    fs::path hop = path;
    for (int hops = 0; fs::is_symlink(fs::symlink_status(hop, ec)); ++hops) {
        const fs::path next = fs::read_symlink(hop, ec);
        if (ec || hops == 40)
            return path;  // unreadable, or a loop
        hop = next.is_absolute() ? next : hop.parent_path() / next;
    }
    fs::path target = fs::weakly_canonical(hop, ec);
    if (ec)
        return path;
    const fs::file_status st = fs::status(target, ec);
    if (fs::is_regular_file(st))
        return target;
    // A link to a file not made yet: the first save makes it, if its folder is there.
    if (st.type() == fs::file_type::not_found && fs::is_directory(target.parent_path(), ec))
        return target;
    return path;
}

namespace {

// rename() that fails instead of replacing an existing name.
int RenameNoReplace(const fs::path& from, const fs::path& to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
#endif
    // Without the kernel's help: a hard link fails on an existing name (not for folders, which are
    // checked first; that leaves a tiny window only another process of ours could use).
    if (::link(from.c_str(), to.c_str()) == 0)
        return ::unlink(from.c_str());
    if (errno == EEXIST)
        return -1;
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0) {
        errno = EEXIST;
        return -1;
    }
    return std::rename(from.c_str(), to.c_str());
}

}  // namespace

fs::path SetAside(const fs::path& path, std::string& error) {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    for (int n = 1; n <= 1000; ++n) {
        fs::path aside = path;
        aside += std::string(".damaged-") + stamp + (n == 1 ? "" : "-" + std::to_string(n));
        if (RenameNoReplace(path, aside) == 0)
            return aside;
        if (errno != EEXIST) {
            error = std::strerror(errno);
            return {};
        }
    }
    error = "every name for a copy is taken";
    return {};
}

}  // namespace engine
