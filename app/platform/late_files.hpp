// Game data the browser fetches after the first frame instead of before it: the page's first download
// is what a phone waits for, and the song (1 MB, most of the data) is not heard before the player's
// first touch anyway. scripts/build-web moves such files out of the packed data into the page's
// late/ folder and lists them, one path per line relative to the game data folder, in
// late-files.txt; the program fetches each into its place in the data folder and says when all are
// in. On the desktop nothing is fetched: the files lie in the folder already. Only the songs come
// late, so where one of them cannot be downloaded the game plays without music (one warning, rather
// than a fault for every song the music catalogue then misses), and for a player with the music off
// nothing is fetched until the switch is turned on (GameApp::Frame).
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace app {

/// The list's name in the game data folder.
inline constexpr const char* kLateFileList = "late-files.txt";

/// The paths of a late-files list, and a fault for every line that is not a plain relative path
/// inside the data folder (absolute, "..", a backslash); blank lines are skipped. `where` names the
/// list in the faults.
struct LateFileList {
    std::vector<std::string> paths;
    std::vector<std::string> faults;
};
LateFileList ParseLateFileList(std::string_view text, std::string_view where);

class LateFiles {
public:
    /// Reads `assetsDir`/late-files.txt, if there is one (once); a damaged line is a fault at once.
    void Read(const std::filesystem::path& assetsDir);
    /// The list read names a file to fetch (never on the desktop, which has no list).
    bool Listed() const { return !paths_.empty(); }
    /// Starts fetching what the list names (once), reading it first if that has not been done.
    void Start(const std::filesystem::path& assetsDir);
    /// Whether Start has been called.
    bool Started() const { return started_; }
    /// Every fetch has ended, well or not (at once where nothing is listed or fetched).
    bool Done() const;
    /// Every fetch has ended and none failed.
    bool AllArrived() const { return Done() && pending_->failed == 0; }
    /// The faults so far (a damaged list, a download that failed), each once.
    std::vector<std::string> TakeFaults();

    /// What the fetches share with their callbacks, which may outlive this object.
    struct Pending {
        std::size_t left = 0;
        std::size_t failed = 0;
        std::vector<std::string> faults;
    };

private:
    bool read_ = false;
    bool started_ = false;
    std::filesystem::path assetsDir_;
    std::vector<std::string> paths_;
    std::shared_ptr<Pending> pending_ = std::make_shared<Pending>();
};

/// Tells the page that the downloads of the game's start are over (the late files in, given up on,
/// or held back while the music is off): a first visit's service worker is registered only then, so
/// that its copy of the files does not share the connection with the download the player waits for.
/// A no-op on the desktop.
void AnnounceStartDownloadsOver();

/// Starts fetching the page's late/`path` into `into`; the platform's part (a no-op that leaves the
/// file to be there on the desktop). Counts itself in `pending` until it ends.
void FetchLateFile(const std::string& path, const std::filesystem::path& into,
                   const std::shared_ptr<LateFiles::Pending>& pending);

}  // namespace app
