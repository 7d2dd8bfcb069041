// PNG chunks around zlib's compression.
#include "icon/png_writer.hpp"

#include "engine/atomic_file_writer.hpp"

#include <zlib.h>

#include <algorithm>
#include <array>

namespace icon {

namespace {

// Turns an RGBA image into PNG bytes in memory and hands them to the atomic file writer. EncodePng
// lays out the signature, then the header, one compressed data chunk and the end chunk, each
// framed by PutChunk with a big-endian length and a checksum from Crc32. An empty byte vector is
// the one sign of failure, and WritePng turns it into an error text.
void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(std::uint8_t(v >> 24));
    out.push_back(std::uint8_t(v >> 16));
    out.push_back(std::uint8_t(v >> 8));
    out.push_back(std::uint8_t(v));
}

void PutChunk(std::vector<std::uint8_t>& out, const char type[4], const std::vector<std::uint8_t>& data) {
    PutBigEndian(out, std::uint32_t(data.size()));
    // The checksum covers the type and the data but not the length, so its start is marked after
    // the length is written.
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBigEndian(out, Crc32(out.data() + start, out.size() - start));
}

}  // namespace

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc) {
    // Built once, on the first call: entry n is the remainder of the byte n after eight shift
    // steps, so the loop below handles a whole byte per lookup.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    // Inverted on the way in and again on the way out. The two cancel between calls, so passing an
    // earlier result as crc continues that checksum over the next bytes.
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i)
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

std::vector<std::uint8_t> EncodePng(const RgbaImage& image) {
    std::vector<std::uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    PutBigEndian(header, std::uint32_t(image.width));
    PutBigEndian(header, std::uint32_t(image.height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter choice, no interlace
    PutChunk(out, "IHDR", header);

    // Each row starts with filter type 0 (none).
    std::vector<std::uint8_t> raw;
    // Four bytes per pixel; a 192 px row is 768 bytes, and 769 with its filter byte. The pixel
    // vector must hold height such rows, as the copy below does not check its length.
    const std::size_t rowBytes = std::size_t(image.width) * 4;
    raw.reserve((rowBytes + 1) * std::size_t(image.height));
    for (int y = 0; y < image.height; ++y) {
        raw.push_back(0);
        const auto row = image.pixels.begin() + std::ptrdiff_t(rowBytes * std::size_t(y));
        raw.insert(raw.end(), row, row + std::ptrdiff_t(rowBytes));
    }
    // compressBound gives the worst case, so the buffer cannot be too small; compress2 then
    // overwrites packedSize with the length really used, and the resize cuts off the rest.
    uLongf packedSize = compressBound(uLong(raw.size()));
    std::vector<std::uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), uLong(raw.size()), Z_BEST_COMPRESSION) != Z_OK)
        return {};  // out of memory
    packed.resize(packedSize);
    PutChunk(out, "IDAT", packed);
    PutChunk(out, "IEND", {});
    return out;
}

bool WritePng(const RgbaImage& image, const std::string& file, std::string& error) {
    const std::vector<std::uint8_t> bytes = EncodePng(image);
    if (bytes.empty()) {
        error = "cannot compress the image for " + file;
        return false;
    }
    // Atomically: a write that fails halfway leaves the icon there was, not a cut-off picture.
    error = engine::WriteFileAtomically(
        file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    return error.empty();
}

}  // namespace icon
