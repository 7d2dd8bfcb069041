/*
 * Decodes Ogg Vorbis files through libvorbisfile, which reads a stdio file by way of the callbacks
 * below. Opening takes two steps, first the stdio file and then the Vorbis stream, and ownership
 * of the file passes to the reader only when the second succeeds. Reads gather the library's short
 * per-channel pieces into one interleaved buffer, and the first error recorded ends all further
 * decoding.
 */
#include "engine/audio/vorbis/vorbis_sound_file.hpp"

// The header's ready-made stdio callbacks are static variables every includer would carry unused.
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {

namespace {

// libvorbisfile reads through these, with 64-bit offsets (its own stdio callbacks are the same).
std::size_t ReadFile(void* into, std::size_t size, std::size_t count, void* file) {
    return std::fread(into, size, count, static_cast<std::FILE*>(file));
}
int SeekFile(void* file, ogg_int64_t offset, int whence) {
    return fseeko(static_cast<std::FILE*>(file), static_cast<off_t>(offset), whence);
}
// ov_clear() calls this, which is how destroying an opened reader also closes its stdio file.
int CloseFile(void* file) {
    return std::fclose(static_cast<std::FILE*>(file));
}
long TellFile(void* file) {
    return static_cast<long>(ftello(static_cast<std::FILE*>(file)));
}
constexpr ov_callbacks kFileCallbacks{ReadFile, SeekFile, CloseFile, TellFile};

std::string Describe(long code) {
    switch (code) {
        case OV_EREAD:
            return "a read from the file failed";
        case OV_ENOTVORBIS:
            return "not an Ogg Vorbis file";
        case OV_EVERSION:
            return "a Vorbis version this game cannot read";
        case OV_EBADHEADER:
            return "its Vorbis headers are damaged";
        case OV_EBADLINK:
            return "its Vorbis data is damaged";
        case OV_ENOSEEK:
            return "the file cannot be searched";
        default:
            return "the Vorbis decoder failed (" + std::to_string(code) + ")";
    }
}

class VorbisSoundFile final : public SoundFile {
public:
    VorbisSoundFile() = default;
    ~VorbisSoundFile() override {
        // After a failed open the file still belongs to the caller, so there is nothing to clear
        // here.
        if (open_)
            ov_clear(&file_);
    }

    /// Takes `stdioFile` over when it opens (closing it when done); leaves it to the caller otherwise.
    bool Open(std::FILE* stdioFile, std::string& reason) {
        const int opened = ov_open_callbacks(stdioFile, &file_, nullptr, 0, kFileCallbacks);
        if (opened < 0) {
            reason = Describe(opened);
            return false;
        }
        open_ = true;
        const vorbis_info* info = ov_info(&file_, -1);
        // With -1 the total covers all chained streams, whereas ov_info() above describes the
        // current one. The total is negative when the file cannot be sought, and is then stored as
        // 0.
        const ogg_int64_t frames = ov_pcm_total(&file_, -1);
        format_ = {info ? info->channels : 0, info ? static_cast<int>(info->rate) : 0,
                   frames > 0 ? frames : 0};
        return true;
    }

    std::int64_t Read(float* out, std::int64_t frames) override {
        std::int64_t done = 0;
        // One library call may give fewer frames than asked, so the loop goes on until the request
        // is met, the file ends or an error is set. As error_ is not cleared, later calls return 0
        // at once.
        while (done < frames && error_.empty()) {
            float** pcm = nullptr;
            // The cap also keeps the 64-bit remainder within the int the library takes.
            const int wanted = static_cast<int>(std::min<std::int64_t>(frames - done, 4096));
            const long n = ov_read_float(&file_, &pcm, wanted, &section_);
            if (n == 0)
                break;
            if (n == OV_HOLE)  // a gap in the data: the decoder has caught up again after it
                continue;
            if (n < 0) {
                error_ = Describe(n);
                break;
            }
            // A chained file may change its format part way; its samples would then play as noise.
            const vorbis_info* info = ov_info(&file_, section_);
            // section_ was set by the read just made. On a mismatch the piece is dropped, but the
            // frames already copied are still counted.
            if (!info || info->channels != format_.channels || info->rate != format_.sampleRate) {
                error_ = "its format changes part way through";
                break;
            }
            const int channels = format_.channels;
            // The library gives one array per channel. In stereo with done = 100, frame i = 2 of
            // channel c = 1 lands at (100 + 2) * 2 + 1 = 205.
            for (long i = 0; i < n; ++i) {
                for (int c = 0; c < channels; ++c)
                    out[(done + i) * channels + c] = pcm[c][i];
            }
            done += n;
        }
        return done;
    }

    bool Rewind() override {
        const int sought = ov_pcm_seek(&file_, 0);
        if (sought == 0)
            return true;
        // An earlier decoding error is kept in preference to this one, and a successful rewind
        // does not clear it either.
        if (error_.empty())
            error_ = Describe(sought);
        return false;
    }

private:
    OggVorbis_File file_{};
    bool open_ = false;
    int section_ = 0;
};

}  // namespace

std::unique_ptr<SoundFile> OpenVorbisSoundFile(const std::filesystem::path& file, std::string& reason) {
    std::FILE* stdioFile = std::fopen(file.c_str(), "rb");
    if (!stdioFile) {
        reason = std::strerror(errno);
        return nullptr;
    }
    auto sound = std::make_unique<VorbisSoundFile>();
    if (!sound->Open(stdioFile, reason)) {
        // Open() did not take the file over, so it is closed here.
        std::fclose(stdioFile);
        return nullptr;
    }
    return sound;
}

}  // namespace engine
