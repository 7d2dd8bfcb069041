// libsndfile writers. libsndfile gives each Ogg stream a random serial number, which would make every
// run's music file differ; after writing we set our own serial on every page and redo the page
// checksums, so the file depends only on its samples.
#include "synth/output/audio_file.hpp"

#include <sndfile.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace synth {
namespace {

struct CloseFile {
    void operator()(SNDFILE* file) const { sf_close(file); }
};
using SoundFile = std::unique_ptr<SNDFILE, CloseFile>;

SoundFile Open(const std::filesystem::path& path, SF_INFO& info) {
    if (!path.parent_path().empty()) {
        std::filesystem::create_directories(path.parent_path());
    }
    SoundFile file(sf_open(path.string().c_str(), SFM_WRITE, &info));
    if (!file) {
        throw std::runtime_error(path.string() + ": cannot write: " + sf_strerror(nullptr));
    }
    return file;
}

void CheckWritten(const std::filesystem::path& path, SNDFILE* file, sf_count_t wanted, sf_count_t written) {
    if (written != wanted) {
        throw std::runtime_error(path.string() + ": short write: " + sf_strerror(file));
    }
}

// Ogg's page checksum: CRC-32, polynomial 0x04C11DB7, no reflection, zero start value.
std::uint32_t OggCrc(const std::vector<unsigned char>& data, std::size_t begin, std::size_t end) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t r = i << 24;
            for (int b = 0; b < 8; ++b) {
                r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
            }
            t[i] = r;
        }
        return t;
    }();
    std::uint32_t crc = 0;
    for (std::size_t i = begin; i < end; ++i) {
        crc = (crc << 8) ^ table[((crc >> 24) ^ data[i]) & 0xFF];
    }
    return crc;
}

void PutLe32(std::vector<unsigned char>& data, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        data[at + static_cast<std::size_t>(i)] = static_cast<unsigned char>(value >> (8 * i));
    }
}

void SetOggSerial(const std::filesystem::path& path, std::uint32_t serial) {
    std::vector<unsigned char> data;
    {
        std::ifstream in(path, std::ios::binary);
        data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::size_t page = 0;
    while (page < data.size()) {
        constexpr std::size_t header = 27;
        if (page + header > data.size() || data[page] != 'O' || data[page + 1] != 'g' ||
            data[page + 2] != 'g' || data[page + 3] != 'S') {
            throw std::runtime_error(path.string() + ": unexpected Ogg page layout at byte " +
                                     std::to_string(page));
        }
        const std::size_t segments = data[page + 26];
        std::size_t body = 0;
        for (std::size_t s = 0; s < segments; ++s) {
            body += data[page + header + s];
        }
        const std::size_t end = page + header + segments + body;
        if (end > data.size()) {
            throw std::runtime_error(path.string() + ": truncated Ogg page at byte " + std::to_string(page));
        }
        PutLe32(data, page + 14, serial);
        PutLe32(data, page + 22, 0);
        PutLe32(data, page + 22, OggCrc(data, page, end));
        page = end;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    if (!out) {
        throw std::runtime_error(path.string() + ": cannot rewrite");
    }
}

}  // namespace

std::int16_t ToPcm16(float sample) {
    const double scaled = std::round(static_cast<double>(sample) * 32767.0);
    return static_cast<std::int16_t>(std::clamp(scaled, -32768.0, 32767.0));
}

void WriteWav(const std::filesystem::path& path, const Samples& samples) {
    SF_INFO info{};
    info.samplerate = kSampleRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    const SoundFile file = Open(path, info);
    std::vector<short> pcm(samples.size());
    std::transform(samples.begin(), samples.end(), pcm.begin(), ToPcm16);
    const auto count = static_cast<sf_count_t>(pcm.size());
    CheckWritten(path, file.get(), count, sf_write_short(file.get(), pcm.data(), count));
}

void WriteOgg(const std::filesystem::path& path, const StereoSamples& samples, double quality,
              std::uint32_t serial) {
    {
        SF_INFO info{};
        info.samplerate = kSampleRate;
        info.channels = 2;
        info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
        const SoundFile file = Open(path, info);
        sf_command(file.get(), SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof(quality));
        std::vector<float> interleaved(samples.size() * 2);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            interleaved[2 * i] = samples.left[i];
            interleaved[2 * i + 1] = samples.right[i];
        }
        // The Vorbis encoder is fed in blocks: one huge write overruns its analysis buffer.
        constexpr std::size_t block = 4096;
        for (std::size_t at = 0; at < samples.size(); at += block) {
            const auto frames = static_cast<sf_count_t>(std::min(block, samples.size() - at));
            CheckWritten(path, file.get(), frames,
                         sf_writef_float(file.get(), interleaved.data() + 2 * at, frames));
        }
    }
    SetOggSerial(path, serial);
}

}  // namespace synth
