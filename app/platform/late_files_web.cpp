// The page's late/ files fetched by the browser and written into the virtual file system.
#include <emscripten.h>

#include <fstream>
#include <system_error>

#include "app/platform/late_files.hpp"

namespace app {

namespace {

struct Fetch {
    std::string url;
    std::filesystem::path into;
    std::shared_ptr<LateFiles::Pending> pending;
};

void Fail(Fetch& fetch, const std::string& why) {
    ++fetch.pending->failed;
    fetch.pending->faults.push_back("The music could not be " + why + " (" + fetch.url +
                                    "): the game plays on without it. Reload the page to try again.");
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
    std::unique_ptr<Fetch> fetch(static_cast<Fetch*>(arg));
    Fail(*fetch, "downloaded");
    --fetch->pending->left;
}

}  // namespace

void FetchLateFile(const std::string& path, const std::filesystem::path& into,
                   const std::shared_ptr<LateFiles::Pending>& pending) {
    ++pending->left;
    auto* fetch = new Fetch{"late/" + path, into, pending};
    // Relative to the page; the browser calls back between frames, on the game's thread.
    emscripten_async_wget_data(fetch->url.c_str(), fetch, Arrived, Failed);
}

}  // namespace app
