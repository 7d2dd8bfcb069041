/*
 * A function-local static owns the folder: its constructor makes a uniquely named one, its
 * destructor deletes it at exit, and the path handed out is a reference into that object, good
 * until static destruction.
 */
#include "scratch_folder.hpp"

#include <stdlib.h>

#include <cstdlib>
#include <string>
#include <system_error>

namespace catnap_fuzz {

namespace {

class Folder {
public:
    Folder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "catnap-fuzz-XXXXXX").string();
        // mkdtemp fills in the six X in place, so `pattern` holds the real path afterwards.
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        path_ = pattern;
    }
    ~Folder() {
        // With an error code, a failed removal does not throw out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace

const std::filesystem::path& ScratchFolder() {
    static const Folder folder;
    return folder.path();
}

}  // namespace catnap_fuzz
