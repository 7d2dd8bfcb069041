// Loading, atomic saving and quarantine of the preference file.
#include "engine/preference_store.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/log.hpp"
#include "engine/runtime.hpp"

namespace engine {

namespace fs = std::filesystem;

PreferenceStore::PreferenceStore(fs::path directory)
    : directory_(std::move(directory)), file_(directory_ / kFileName) {
    Load();
}

std::int32_t PreferenceStore::GetInt(const std::string& key, std::int32_t defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void PreferenceStore::SetInt(const std::string& key, std::int32_t value) {
    values_[key] = value;
}

void PreferenceStore::Load() {
    std::error_code ec;
    if (!fs::exists(file_, ec))
        return;
    std::ifstream in(file_, std::ios::binary);
    if (!in) {
        Quarantine("it cannot be read");
        return;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    in.close();
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(buffer.str());
    } catch (const nlohmann::json::parse_error& e) {
        Quarantine(std::string("it is not valid JSON (") + e.what() + ")");
        return;
    }
    if (!doc.is_object()) {
        Quarantine("it does not hold an object of keys and values");
        return;
    }
    std::map<std::string, std::int32_t> loaded;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const auto& v = it.value();
        if (!v.is_number_integer() || v.get<std::int64_t>() < std::numeric_limits<std::int32_t>::min() ||
            v.get<std::int64_t>() > std::numeric_limits<std::int32_t>::max()) {
            Quarantine("the value of \"" + it.key() + "\" is not a 32-bit integer");
            return;
        }
        loaded[it.key()] = static_cast<std::int32_t>(v.get<std::int64_t>());
    }
    values_ = std::move(loaded);
}

void PreferenceStore::Quarantine(const std::string& reason) {
    const auto stamp =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    fs::path aside = file_;
    aside += ".damaged-" + std::to_string(stamp);
    std::error_code ec;
    fs::rename(file_, aside, ec);
    std::string where =
        ec ? " (it could not be moved aside: " + ec.message() + ")" : ", moved to " + aside.string();
    if (!ec)
        quarantined_ = aside;
    log::Warning("Preferences: " + file_.string() + " was ignored because " + reason + where +
                 "; starting with default settings.");
    values_.clear();
}

bool PreferenceStore::Save() {
    if (file_.empty())
        return true;
    std::error_code ec;
    fs::create_directories(directory_, ec);
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [k, v] : values_)
        doc[k] = v;
    const std::string text = doc.dump(2) + "\n";

    fs::path tmp = file_;
    tmp += ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        log::Error("Preferences: cannot write " + tmp.string() + ": " + std::strerror(errno));
        return false;
    }
    std::size_t written = 0;
    bool ok = true;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ok = false;
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    if (ok && ::fsync(fd) != 0)
        ok = false;
    const int savedErrno = errno;
    ::close(fd);
    if (!ok) {
        log::Error("Preferences: cannot write " + tmp.string() + ": " + std::strerror(savedErrno));
        fs::remove(tmp, ec);
        return false;
    }
    fs::rename(tmp, file_, ec);
    if (ec) {
        log::Error("Preferences: cannot replace " + file_.string() + ": " + ec.message());
        fs::remove(tmp, ec);
        return false;
    }
    // Make the rename itself durable.
    const int dirFd = ::open(directory_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    if (afterSave_)
        afterSave_();
    return true;
}

PreferenceStore& CurrentPrefs() {
    if (Runtime* rt = Runtime::Current())
        return rt->prefs();
    static PreferenceStore fallback;
    return fallback;
}

}  // namespace engine
