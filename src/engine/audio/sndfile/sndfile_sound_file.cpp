/*
 * Decodes sound files through libsndfile. The open function passes a successfully opened handle to
 * a reader object, which owns it from then on and closes it when destroyed.
 */
#include "engine/audio/sndfile/sndfile_sound_file.hpp"

#include <sndfile.h>

namespace engine {

namespace {

class SndfileSoundFile final : public SoundFile {
public:
    SndfileSoundFile(SNDFILE* file, const SF_INFO& info) : file_(file) {
        format_ = {info.channels, info.samplerate, info.frames};
    }
    ~SndfileSoundFile() override { sf_close(file_); }

    std::int64_t Read(float* out, std::int64_t frames) override {
        if (frames <= 0)
            return 0;
        const sf_count_t n = sf_readf_float(file_, out, frames);
        // The first fault's text is kept, and frames decoded before the fault are still returned.
        if (sf_error(file_) != SF_ERR_NO_ERROR && error_.empty())
            error_ = sf_strerror(file_);
        return n > 0 ? n : 0;
    }

    bool Rewind() override {
        if (sf_seek(file_, 0, SEEK_SET) >= 0)
            return true;
        if (error_.empty())
            error_ = sf_strerror(file_);
        return false;
    }

private:
    SNDFILE* file_;
};

}  // namespace

std::unique_ptr<SoundFile> OpenSndfileSoundFile(const std::filesystem::path& file, std::string& reason) {
    SF_INFO info{};
    SNDFILE* sf = sf_open(file.string().c_str(), SFM_READ, &info);
    if (!sf) {
        // A failed open leaves no handle to ask, so libsndfile is asked with null for the cause of
        // that last open.
        reason = sf_strerror(nullptr);
        return nullptr;
    }
    return std::make_unique<SndfileSoundFile>(sf, info);
}

}  // namespace engine
