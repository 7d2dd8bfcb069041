// The late-files list and the bookkeeping of its fetches.
#include "app/platform/late_files.hpp"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <utility>

#include "content/data_fault.hpp"

namespace app {

namespace {

/// A path that stays inside the data folder: relative, without "..", "." or empty parts, with
/// forward slashes only.
bool IsPlainRelativePath(std::string_view path) {
    // Refusing ':' and '\' keeps out Windows drive prefixes and separators, which the split on '/'
    // below would not notice.
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find(':') != std::string_view::npos)
        return false;
    // The bound is <= so that a trailing slash is caught: for "a/" the second pass starts at 2,
    // the length, and finds an empty part. After the last part `at` is the length + 1, which ends
    // the loop.
    for (std::size_t at = 0; at <= path.size();) {
        const std::size_t end = std::min(path.find('/', at), path.size());
        const std::string_view part = path.substr(at, end - at);
        if (part.empty() || part == "." || part == "..")
            return false;
        at = end + 1;
    }
    return true;
}

}  // namespace

// A bad line becomes a fault and the lines after it are still read; `where` only names the list in
// the fault text.
LateFileList ParseLateFileList(std::string_view text, std::string_view where) {
    LateFileList list;
    int lineNumber = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        // Counted before blank lines are skipped, so a fault gives the line number an editor
        // shows.
        ++lineNumber;
        // Lets a list with CRLF line ends parse like one with LF.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty())
            continue;
        if (!IsPlainRelativePath(line)) {
            list.faults.push_back(std::string(where) + " line " + std::to_string(lineNumber) + ": \"" +
                                  content::ShortenedText(std::string(line), 80, "...") +
                                  "\" is not a path inside the game data folder; it is not fetched");
            continue;
        }
        list.paths.emplace_back(line);
    }
    return list;
}

void LateFiles::Read(const std::filesystem::path& assetsDir) {
    if (read_)
        return;
    // Set before the file is opened, so a missing list is not looked for again and the first
    // call's folder stays in use.
    read_ = true;
    assetsDir_ = assetsDir;
    const std::filesystem::path listPath = assetsDir / kLateFileList;
    std::ifstream in(listPath, std::ios::binary);
    if (!in)
        return;  // nothing comes late
    std::ostringstream text;
    text << in.rdbuf();
    LateFileList list = ParseLateFileList(text.str(), listPath.string());
    // Added to the faults already there, in the same shared state that Start hands to each fetch.
    pending_->faults.insert(pending_->faults.end(), list.faults.begin(), list.faults.end());
    paths_ = std::move(list.paths);
}

// Works whether or not Read was called before, as Read does its work only once. Paths are joined
// to the folder stored by that first Read. Later calls do nothing, so no file is requested twice.
void LateFiles::Start(const std::filesystem::path& assetsDir) {
    if (started_)
        return;
    Read(assetsDir);
    started_ = true;
    for (const std::string& path : paths_)
        FetchLateFile(path, assetsDir_ / path, pending_);
}

bool LateFiles::Done() const {
    return pending_->left == 0;
}

// Leaves the list empty, so each fault is handed out once.
std::vector<std::string> LateFiles::TakeFaults() {
    return std::exchange(pending_->faults, {});
}

}  // namespace app
