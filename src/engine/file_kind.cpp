// File kinds in words.
#include "engine/file_kind.hpp"

#include <sys/stat.h>

namespace engine {

// Puts a file mode into words by testing its type; NonRegularFileAt feeds it the mode found at a
// path.
const char* NonRegularFileKind(unsigned mode) {
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISCHR(mode))
        return "a character device";
    if (S_ISBLK(mode))
        return "a block device";
    if (S_ISSOCK(mode))
        return "a socket";
    if (S_ISLNK(mode))
        return "a link";
    return "not a plain file";
}

const char* NonRegularFileAt(const std::filesystem::path& file) {
    struct stat info {};
    // A link to a regular file still counts as a link here. Any lstat failure gives null, not just
    // a missing file.
    if (::lstat(file.c_str(), &info) != 0 || S_ISREG(info.st_mode))
        return nullptr;
    return NonRegularFileKind(info.st_mode);
}

}  // namespace engine
