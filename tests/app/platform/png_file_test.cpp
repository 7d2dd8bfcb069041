// Screenshots as PNG files: the picture written reads back as the pixels given, and a write that fails
// leaves the previous picture byte for byte (libpng writing straight to the file truncated it and then
// removed it).
#include "app/platform/png_file.hpp"

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

/// A 64 x 64 picture of noise from `seed`: it compresses badly, so its file is some kilobytes.
Surface Noise(std::uint32_t seed) {
    Surface s(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface);
    auto* bytes = static_cast<std::uint8_t*>(s->pixels);
    for (int i = 0; i < s->pitch * s->h; ++i) {
        seed = seed * 1664525u + 1013904223u;
        bytes[i] = static_cast<std::uint8_t>(seed >> 24);
    }
    return s;
}

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Writes beyond `bytes` into any file fail (EFBIG) while it lives, as on a disk that is full.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &before_);
        signal_ = std::signal(SIGXFSZ, SIG_IGN);  // the write fails instead of ending the process
        rlimit limit = before_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, signal_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit before_{};
    void (*signal_)(int) = SIG_DFL;
};

TEST(PngFile, ThePictureReadsBackAsItsPixels) {
    testing_support::TempDir dir;
    const Surface picture = Noise(7);
    std::string error;
    ASSERT_TRUE(app::WritePngFile(dir / "shot.png", *picture, error)) << error;
    EXPECT_FALSE(fs::exists(dir / "shot.png.tmp"));
    Surface back(IMG_Load((dir / "shot.png").c_str()), SDL_FreeSurface);
    ASSERT_TRUE(back) << IMG_GetError();
    Surface rgba(SDL_ConvertSurfaceFormat(back.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
    ASSERT_TRUE(rgba);
    ASSERT_EQ(rgba->w, 64);
    ASSERT_EQ(rgba->h, 64);
    for (int y = 0; y < 64; ++y) {
        const auto* want = static_cast<const std::uint8_t*>(picture->pixels) + y * picture->pitch;
        const auto* got = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        ASSERT_EQ(std::string(want, want + 64 * 4), std::string(got, got + 64 * 4)) << "row " << y;
    }
}

TEST(PngFile, AFailedWriteKeepsThePreviousPicture) {
    const struct {
        const char* name;
        std::function<std::unique_ptr<FileSizeLimit>(const fs::path& file)> spoil;
    } cases[] = {
        {"a folder where the temporary file goes",
         [](const fs::path& file) {
             fs::create_directory(fs::path(file.string() + ".tmp"));
             std::ofstream(file.string() + ".tmp/inside") << "x";
             return nullptr;
         }},
        {"a disk that fills up halfway",
         [](const fs::path&) { return std::make_unique<FileSizeLimit>(1024); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir dir;
        const fs::path file = dir / "shot.png";
        std::string error;
        ASSERT_TRUE(app::WritePngFile(file, *Noise(1), error)) << error;
        const std::string before = Bytes(file);
        ASSERT_GT(before.size(), 4096u);

        bool written = false;
        {
            const auto spoilt = c.spoil(file);
            written = app::WritePngFile(file, *Noise(2), error);
        }
        EXPECT_FALSE(written);
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
        EXPECT_EQ(Bytes(file), before) << "the previous picture is kept whole";
    }
}

}  // namespace
