// Writes a frame read back from the renderer as a PNG file (screenshots). On the desktop it goes
// straight through libpng, which the font library loads anyway, so the program does not link SDL2_image
// and the image libraries it brings (JPEG, TIFF, WebP and theirs) only to write one format; in the
// browser SDL2_image is linked in statically and writes it.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <string>

namespace app {

/// Writes `image` (SDL_PIXELFORMAT_RGBA32) to `file`; false with `error` set when it cannot. On the
/// desktop the file is replaced atomically (engine::WriteFileAtomically): a failed write leaves the
/// previous picture as it was.
bool WritePngFile(const std::filesystem::path& file, const SDL_Surface& image, std::string& error);

}  // namespace app
