// PNG files through SDL2_image, which the browser build links statically.
#include <SDL_image.h>

#include "app/platform/png_file.hpp"

namespace app {

bool WritePngFile(const std::filesystem::path& file, const SDL_Surface& image, std::string& error) {
    if (IMG_SavePNG(const_cast<SDL_Surface*>(&image), file.c_str()) != 0) {
        error = "cannot write " + file.string() + ": " + IMG_GetError();
        return false;
    }
    return true;
}

}  // namespace app
