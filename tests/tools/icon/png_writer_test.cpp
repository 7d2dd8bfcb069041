// The PNG writer: checksums, chunk layout, and pixels that come back unchanged when inflated.
#include "icon/png_writer.hpp"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "support/temp_dir.hpp"

namespace {

// Builds the number with the most significant byte first, the order PNG uses for lengths, CRCs and
// image sizes. Each byte is widened to 32 bits before it is shifted, so a byte such as 0x89 does
// not land in the sign bit of an int. The caller must make sure that b holds four bytes from at
// on.
std::uint32_t ReadBigEndian(const std::vector<std::uint8_t>& b, std::size_t at) {
    return (std::uint32_t(b[at]) << 24) | (std::uint32_t(b[at + 1]) << 16) | (std::uint32_t(b[at + 2]) << 8) |
           std::uint32_t(b[at + 3]);
}

struct Chunk {
    std::string type;
    std::vector<std::uint8_t> data;
};

// Splits a PNG file into chunks, checking every chunk's CRC on the way.
std::vector<Chunk> Chunks(const std::vector<std::uint8_t>& png) {
    std::vector<Chunk> out;
    // The 8-byte signature is not a chunk; the test compares it separately.
    std::size_t at = 8;
    // A chunk without data still takes 12 bytes: length, type and CRC, 4 each.
    while (at + 12 <= png.size()) {
        const std::uint32_t length = ReadBigEndian(png, at);
        Chunk c;
        c.type.assign(reinterpret_cast<const char*>(&png[at + 4]), 4);
        c.data.assign(png.begin() + std::ptrdiff_t(at + 8), png.begin() + std::ptrdiff_t(at + 8 + length));
        // The CRC covers type and data but not the length field, so it starts at at + 4 and runs
        // over length + 4 bytes.
        EXPECT_EQ(icon::Crc32(&png[at + 4], length + 4), ReadBigEndian(png, at + 8 + length)) << c.type;
        out.push_back(std::move(c));
        at += 12 + length;
    }
    // Fewer than 12 trailing bytes end the loop quietly, so they show up here.
    EXPECT_EQ(at, png.size());
    return out;
}

}  // namespace

TEST(PngWriterTest, Crc32MatchesKnownValues) {
    struct Case {
        const char* text;
        std::uint32_t crc;
    };
    const Case cases[] = {{"", 0x00000000u}, {"123456789", 0xCBF43926u}, {"IEND", 0xAE426082u}};
    for (const Case& c : cases) {
        EXPECT_EQ(icon::Crc32(reinterpret_cast<const std::uint8_t*>(c.text), std::strlen(c.text)), c.crc)
            << c.text;
    }
}

TEST(PngWriterTest, FileHoldsHeaderAndPixelsThatInflateBack) {
    icon::RgbaImage image;
    image.width = 3;
    image.height = 2;
    // The 24 bytes run from 0 to 23 * 11 = 253 without wrapping, so no two are equal and a swapped
    // channel, pixel or row is noticed.
    for (int i = 0; i < image.width * image.height * 4; ++i)
        image.pixels.push_back(std::uint8_t(i * 11));
    const std::vector<std::uint8_t> png = icon::EncodePng(image);

    const std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    ASSERT_GE(png.size(), 8u);
    EXPECT_EQ(std::memcmp(png.data(), signature, 8), 0);

    const std::vector<Chunk> chunks = Chunks(png);
    // Stops the test before the indexing below, and requires all pixel data in one IDAT, since
    // only chunks[1] is inflated.
    ASSERT_EQ(chunks.size(), 3u);
    EXPECT_EQ(chunks[0].type, "IHDR");
    EXPECT_EQ(chunks[1].type, "IDAT");
    EXPECT_EQ(chunks[2].type, "IEND");
    ASSERT_EQ(chunks[0].data.size(), 13u);
    EXPECT_EQ(ReadBigEndian(chunks[0].data, 0), 3u);
    EXPECT_EQ(ReadBigEndian(chunks[0].data, 4), 2u);
    EXPECT_EQ(chunks[0].data[8], 8);  // bits per channel
    EXPECT_EQ(chunks[0].data[9], 6);  // RGBA

    // Each row: filter byte 0, then the row's pixels as given.
    std::vector<std::uint8_t> raw(2 * (1 + 3 * 4));
    // Goes in as the room in raw, 26 bytes, and comes back as the size inflated.
    uLongf rawSize = uLongf(raw.size());
    ASSERT_EQ(uncompress(raw.data(), &rawSize, chunks[1].data.data(), uLong(chunks[1].data.size())), Z_OK);
    ASSERT_EQ(rawSize, raw.size());
    for (int y = 0; y < 2; ++y) {
        // A row takes 13 bytes in raw but 12 in the image: raw[14] is compared with pixels[12].
        EXPECT_EQ(raw[std::size_t(y) * 13], 0);
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(raw[std::size_t(y) * 13 + 1 + std::size_t(i)], image.pixels[std::size_t(y * 12 + i)]);
    }
}

TEST(PngWriterTest, WritesTheWholeFileOrSaysWhyNot) {
    icon::RgbaImage image;
    image.width = image.height = 2;
    image.pixels.assign(16, 200);
    testing_support::TempDir dir;
    const std::string file = (dir.path() / "icon.png").string();
    // The stream is a temporary, closed at the end of this statement, so the old text is on disk
    // before WritePng has to replace it.
    std::ofstream(file) << "an older icon";
    std::string error;
    ASSERT_TRUE(icon::WritePng(image, file, error)) << error;
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> written{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(written, icon::EncodePng(image));

    // The parent folder is never created, so the file cannot be opened.
    const std::string nowhere = (dir.path() / "no folder" / "icon.png").string();
    EXPECT_FALSE(icon::WritePng(image, nowhere, error));
    EXPECT_NE(error.find(nowhere), std::string::npos) << error;
}
