// The page's late/ files fetched by the browser and written into the virtual file system.
#include <emscripten.h>

#include <fstream>
#include <system_error>

#include "app/platform/late_files.hpp"

namespace app {

namespace {

// A phone's connection drops a request now and then: a failed download is tried again after a
// pause, longer each time (1 s, then 4 s), before the game goes on without the file.
constexpr int kAttempts = 3;

struct Fetch {
    std::string url;
    std::filesystem::path into;
    std::shared_ptr<LateFiles::Pending> pending;
    int attempt = 1;
};

void Fail(Fetch& fetch, const std::string& why) {
    ++fetch.pending->failed;
    fetch.pending->faults.push_back("The music could not be " + why + " (" + fetch.url +
                                    "): the game plays on without it. Reload the page to try again.");
}

void Arrived(void* arg, void* data, int size);
void Failed(void* arg);

void Ask(void* arg) {
    emscripten_async_wget_data(static_cast<Fetch*>(arg)->url.c_str(), arg, Arrived, Failed);
}

void Arrived(void* arg, void* data, int size) {
    std::unique_ptr<Fetch> fetch(static_cast<Fetch*>(arg));
    std::error_code error;
    std::filesystem::create_directories(fetch->into.parent_path(), error);
    std::ofstream out(fetch->into, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), size);
    if (!out.flush())
        Fail(*fetch, "stored");
    --fetch->pending->left;
}

void Failed(void* arg) {
    auto* retry = static_cast<Fetch*>(arg);
    if (retry->attempt < kAttempts) {
        const int pause = 1000 * retry->attempt * retry->attempt;
        ++retry->attempt;
        emscripten_async_call(Ask, retry, pause);
        return;
    }
    std::unique_ptr<Fetch> fetch(retry);
    Fail(*fetch, "downloaded");
    --fetch->pending->left;
}

EM_JS(void, catnap_announce_start_downloads_over, (), {
    if (Module.catnapStartDownloadsOver)
        Module.catnapStartDownloadsOver();
});

}  // namespace

void AnnounceStartDownloadsOver() {
    catnap_announce_start_downloads_over();
}

void FetchLateFile(const std::string& path, const std::filesystem::path& into,
                   const std::shared_ptr<LateFiles::Pending>& pending) {
    ++pending->left;
    // Relative to the page; the browser calls back between frames, on the game's thread.
    Ask(new Fetch{"late/" + path, into, pending});
}

}  // namespace app
