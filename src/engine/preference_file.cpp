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
#include <optional>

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

// Reads the top-level object's members as nlohmann's own parser would (a repeated key: the last one
// counts), and where the text breaks off or goes wrong, keeps the members that were whole before the
// fault: a file cut short or mangled halfway still holds the player's level. A member counts as whole
// only once the comma or brace after it has been read, so a number cut short ("12" of "123") is never
// taken for the value. Only a member's type is kept for a nested value: no preference has one.
class MemberReader {
public:
    bool null() { return Value(nullptr); }
    bool boolean(bool v) { return Value(v); }
    bool number_integer(nlohmann::json::number_integer_t v) { return Value(v); }
    bool number_unsigned(nlohmann::json::number_unsigned_t v) { return Value(v); }
    bool number_float(nlohmann::json::number_float_t v, const std::string&) { return Value(v); }
    bool string(std::string& v) { return Value(std::move(v)); }
    bool binary(nlohmann::json::binary_t&) { return Value(nlohmann::json::binary({})); }
    bool start_object(std::size_t) { return Open(nlohmann::json::object()); }
    bool start_array(std::size_t) { return Open(nlohmann::json::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool key(std::string& k) {
        if (depth_ == 1) {
            Commit();
            key_ = std::move(k);
        }
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception& e) {
        fault_ = e.what();
        // The parser looks for a key only after the comma that ends a member: the one read last is whole.
        if (depth_ == 1 && fault_.find("while parsing object key") != std::string::npos)
            Commit();
        return false;
    }

    bool topIsObject() const { return topIsObject_; }
    /// The library's message for the fault; empty when the whole text was read.
    const std::string& fault() const { return fault_; }
    const nlohmann::json& members() const { return members_; }

private:
    bool Value(nlohmann::json v) {
        if (depth_ == 1 && topIsObject_)
            pending_ = std::move(v);
        return true;
    }
    bool Open(nlohmann::json v) {
        if (depth_ == 0)
            topIsObject_ = v.is_object();
        Value(std::move(v));
        ++depth_;
        return true;
    }
    bool Close() {
        if (--depth_ == 0 && topIsObject_)
            Commit();
        return true;
    }
    void Commit() {
        if (pending_)
            members_[key_] = std::move(*pending_);
        pending_.reset();
    }

    std::size_t depth_ = 0;
    bool topIsObject_ = false;
    std::string key_;
    std::optional<nlohmann::json> pending_;
    nlohmann::json members_ = nlohmann::json::object();
    std::string fault_;
};

}  // namespace

PreferenceParse ParsePreferences(std::string_view input) {
    PreferenceParse result;
    std::string text(input);
    NeutraliseOutOfRangeNumbers(text);
    MemberReader reader;
    nlohmann::json::sax_parse(text, &reader);
    if (!reader.fault().empty())
        result.fault = "it is not valid JSON (" + reader.fault() + ")";
    else if (!reader.topIsObject())
        result.fault = "it does not hold an object of keys and values";
    const nlohmann::json& doc = reader.members();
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

std::string FormatPreferences(const std::map<std::string, std::int32_t>& values) {
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [k, v] : values)
        doc[k] = v;
    return doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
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

// Calls `place(name)` with path.damaged-<time>[-n] until one is free (it fails with EEXIST on a taken
// name, and returns 0 or -1 with errno); returns the name taken.
template <class Place>
fs::path FirstFreeName(const fs::path& path, Place place, std::string& error) {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    for (int n = 1; n <= 1000; ++n) {
        fs::path aside = path;
        aside += ".damaged-";
        aside += stamp;
        if (n > 1) {
            aside += "-";
            aside += std::to_string(n);
        }
        if (place(aside) == 0)
            return aside;
        if (errno != EEXIST) {
            error = std::strerror(errno);
            return {};
        }
    }
    error = "every name for a copy is taken";
    return {};
}

}  // namespace

fs::path SetAside(const fs::path& path, std::string& error) {
    return FirstFreeName(
        path, [&](const fs::path& aside) { return RenameNoReplace(path, aside); }, error);
}

fs::path LinkAside(const fs::path& path, FileSystemCalls& calls, std::string& error) {
    // link() never replaces an existing name.
    return FirstFreeName(
        path, [&](const fs::path& aside) { return calls.Link(path.c_str(), aside.c_str()); }, error);
}

}  // namespace engine
