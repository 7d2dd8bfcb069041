// Writes 8-bit RGBA images as PNG files, compressed with zlib.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace icon {

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  ///< width * height * 4 bytes, rows top to bottom
};

/// The CRC-32 used by PNG chunks (and zlib's crc32).
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0);

/// The whole PNG file for `image`; empty if compression ran out of memory.
std::vector<std::uint8_t> EncodePng(const RgbaImage& image);

/// Writes `image` to `file`; false with `error` saying why when it cannot.
bool WritePng(const RgbaImage& image, const std::string& file, std::string& error);

}  // namespace icon
