// catnap-icon --out DIR: writes the page's icons (192, 512 and 180 px, and a 512 px maskable one).
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "icon/icon_painter.hpp"

// Paints the page's icons one after another and writes each as a PNG into the folder given after
// --out. PaintIcon makes the pixels and WritePng encodes and stores them, so all that is decided
// here is the sizes, shapes and file names. A wrong command line exits with 2 and a failed icon
// with 1, which stops the run and leaves the icons already written in place.
int main(int argc, char** argv) {
    if (argc != 3 || std::strcmp(argv[1], "--out") != 0) {
        std::fputs("usage: catnap-icon --out DIR\n", stderr);
        return 2;
    }
    // An empty name would write the icons into the current folder.
    if (argv[2][0] == '\0') {
        std::fputs("catnap-icon: --out: needs the name of a folder, not \"\"\nusage: catnap-icon --out DIR\n",
                   stderr);
        return 2;
    }
    const std::filesystem::path dir = argv[2];
    std::error_code ec;
    // With ec passed, a failure here does not throw or end the run: the writes below go ahead and
    // report their own errors.
    std::filesystem::create_directories(dir, ec);
    struct Wanted {
        const char* name;
        int size;
        icon::IconShape shape;
    };
    const Wanted wanted[] = {{"icon-180.png", 180, icon::IconShape::Rounded},
                             {"icon-192.png", 192, icon::IconShape::Rounded},
                             {"icon-512.png", 512, icon::IconShape::Rounded},
                             {"icon-maskable-512.png", 512, icon::IconShape::Maskable}};
    for (const Wanted& w : wanted) {
        std::string error;
        if (!icon::WritePng(icon::PaintIcon(w.size, w.shape), (dir / w.name).string(), error)) {
            std::fprintf(stderr, "catnap-icon: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
