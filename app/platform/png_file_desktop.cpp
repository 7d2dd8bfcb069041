// PNG files through libpng's simplified writer.
#include <png.h>

#include "app/platform/png_file.hpp"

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
    if (png_image_write_to_file(&png, file.c_str(), 0, image.pixels, image.pitch, nullptr) == 0) {
        error = "cannot write " + file.string() + ": " + png.message;
        png_image_free(&png);
        return false;
    }
    return true;
}

}  // namespace app
