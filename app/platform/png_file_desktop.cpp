// PNG files through libpng's simplified writer. The picture is made in memory and then replaces the
// file atomically: libpng writing straight to the file truncates it first and removes it when a write
// fails, so a failed screenshot would take the previous one with it.
#include <png.h>

#include <string_view>
#include <vector>

#include "app/platform/png_file.hpp"
#include "engine/atomic_file_writer.hpp"

namespace app {

bool WritePngFile(const std::filesystem::path& file, const SDL_Surface& image, std::string& error) {
    if (image.format->format != SDL_PIXELFORMAT_RGBA32) {
        error = "cannot write " + file.string() + ": the image is not in RGBA order";
        return false;
    }
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.w);
    png.height = static_cast<png_uint_32>(image.h);
    png.format = PNG_FORMAT_RGBA;
    // The first call only measures; the second fills the buffer it measured.
    png_alloc_size_t size = 0;
    std::vector<unsigned char> bytes;
    bool encoded =
        png_image_write_to_memory(&png, nullptr, &size, 0, image.pixels, image.pitch, nullptr) != 0;
    if (encoded) {
        bytes.resize(size);
        encoded =
            png_image_write_to_memory(&png, bytes.data(), &size, 0, image.pixels, image.pitch, nullptr) != 0;
    }
    if (!encoded) {
        error = "cannot write " + file.string() + ": " + png.message;
        png_image_free(&png);
        return false;
    }
    const std::string written = engine::WriteFileAtomically(
        file, std::string_view(reinterpret_cast<const char*>(bytes.data()), size));
    if (!written.empty()) {
        error = "cannot write " + written;
        return false;
    }
    return true;
}

}  // namespace app
