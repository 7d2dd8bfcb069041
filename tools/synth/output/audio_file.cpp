// libsndfile writers. The sound is encoded into memory (libsndfile's virtual I/O) and then written with
// the engine's atomic file writer, so the game never finds a half-written sound. libsndfile gives each
// Ogg stream a random serial number, which would make every run's music file differ; before writing we
// set our own serial on every page and redo the page checksums, so the file depends only on its samples.
#include "synth/output/audio_file.hpp"

#include <sndfile.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/atomic_file_writer.hpp"

namespace synth {
namespace {

// Encodes samples as WAV or Ogg Vorbis in memory and saves the finished bytes in one go. WriteWav
// and WriteOgg open a libsndfile handle over a MemoryFile, check each write, and let the handle
// close at the end of an inner block before they use the bytes, since closing still writes to
// them. Encoding errors are thrown before Save is reached, so they leave the target file as it
// was.
struct CloseFile {
    void operator()(SNDFILE* file) const { sf_close(file); }
};
using SoundFile = std::unique_ptr<SNDFILE, CloseFile>;

/// A file in memory for libsndfile's virtual I/O: it writes, seeks back to fill in headers, reads.
struct MemoryFile {
    std::vector<unsigned char> bytes;
    // One position serves both reading and writing. Seek may place it past the end, and the next
    // Write then fills the gap with zeros as the vector grows.
    sf_count_t at = 0;

    // The user pointer is the one given to sf_open_virtual, so the MemoryFile must stay in place
    // until the handle is closed.
    static MemoryFile& Of(void* user) { return *static_cast<MemoryFile*>(user); }
    static sf_count_t Length(void* user) { return static_cast<sf_count_t>(Of(user).bytes.size()); }
    static sf_count_t Seek(sf_count_t offset, int whence, void* user) {
        MemoryFile& m = Of(user);
        const sf_count_t base = whence == SEEK_CUR ? m.at : whence == SEEK_END ? Length(user) : 0;
        // A target before the start is refused and the position stays unchanged. In a file of 100
        // bytes, -10 from SEEK_END gives 90.
        if (base + offset < 0)
            return -1;
        m.at = base + offset;
        return m.at;
    }
    static sf_count_t Read(void* ptr, sf_count_t count, void* user) {
        MemoryFile& m = Of(user);
        // Held at zero because the position may lie past the end; nothing is copied then and the
        // result is 0.
        const sf_count_t left = std::max<sf_count_t>(0, Length(user) - m.at);
        const sf_count_t n = std::min(count, left);
        if (n > 0)
            std::memcpy(ptr, m.bytes.data() + m.at, static_cast<std::size_t>(n));
        m.at += n;
        return n;
    }
    static sf_count_t Write(const void* ptr, sf_count_t count, void* user) {
        MemoryFile& m = Of(user);
        const auto end = static_cast<std::size_t>(m.at + count);
        // Grows only when the write goes past the end. Four bytes written at position 0 of a
        // longer file replace the old ones, which is how a header is filled in afterwards.
        if (end > m.bytes.size())
            m.bytes.resize(end);
        std::memcpy(m.bytes.data() + m.at, ptr, static_cast<std::size_t>(count));
        m.at += count;
        return count;
    }
    static sf_count_t Tell(void* user) { return Of(user).at; }
};

// SF_VIRTUAL_IO fixes this order: length, seek, read, write, tell.
SF_VIRTUAL_IO MemoryIo() {
    return {MemoryFile::Length, MemoryFile::Seek, MemoryFile::Read, MemoryFile::Write, MemoryFile::Tell};
}

SoundFile Open(const std::filesystem::path& path, SF_INFO& info, MemoryFile& memory, SF_VIRTUAL_IO& io) {
    SoundFile file(sf_open_virtual(&io, SFM_WRITE, &info, &memory));
    if (!file) {
        // There is no handle to ask after a failed open, and a null argument makes libsndfile
        // report the error of that open.
        throw std::runtime_error(path.string() + ": cannot encode: " + sf_strerror(nullptr));
    }
    return file;
}

void Save(const std::filesystem::path& path, const std::vector<unsigned char>& bytes) {
    // A bare file name has no parent folder to create.
    if (!path.parent_path().empty()) {
        std::filesystem::create_directories(path.parent_path());
    }
    const std::string error = engine::WriteFileAtomically(
        path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    // The writer reports through its return value: an empty string means success, and other text
    // becomes the exception.
    if (!error.empty()) {
        throw std::runtime_error(error);
    }
}

void CheckWritten(const std::filesystem::path& path, SNDFILE* file, sf_count_t wanted, sf_count_t written) {
    if (written != wanted) {
        throw std::runtime_error(path.string() + ": short write: " + sf_strerror(file));
    }
}

// Ogg's page checksum: CRC-32, polynomial 0x04C11DB7, no reflection, zero start value.
std::uint32_t OggCrc(const std::vector<unsigned char>& data, std::size_t begin, std::size_t end) {
    // Built once, on the first call. Entry i is the checksum of the single byte i, found by
    // shifting its eight bits out at the top.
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
        // The top byte of the running value, combined with the next data byte, picks the entry, so
        // eight bit steps become one lookup. From zero, a byte of 1 gives entry 1, which is the
        // polynomial itself.
        crc = (crc << 8) ^ table[((crc >> 24) ^ data[i]) & 0xFF];
    }
    return crc;
}

// Lowest byte first: 0x01020304 is stored as 04 03 02 01. The four bytes from at must already
// exist.
void PutLe32(std::vector<unsigned char>& data, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        data[at + static_cast<std::size_t>(i)] = static_cast<unsigned char>(value >> (8 * i));
    }
}

void SetOggSerial(const std::filesystem::path& path, std::vector<unsigned char>& data, std::uint32_t serial) {
    std::size_t page = 0;
    while (page < data.size()) {
        constexpr std::size_t header = 27;
        // The length is tested first, so the header bytes are read only when a full header is
        // there.
        if (page + header > data.size() || data[page] != 'O' || data[page + 1] != 'g' ||
            data[page + 2] != 'g' || data[page + 3] != 'S') {
            throw std::runtime_error(path.string() + ": unexpected Ogg page layout at byte " +
                                     std::to_string(page));
        }
        // Byte 26 counts the entries of the segment table after the header, and their sum is the
        // body size. Three entries of 255, 255 and 10 give 520, so that page takes 27 + 3 + 520 =
        // 550 bytes.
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
        // The checksum covers the whole page with its own field set to zero, so the serial goes in
        // first, then the field is cleared, and only then is the sum taken.
        PutLe32(data, page + 22, 0);
        PutLe32(data, page + 22, OggCrc(data, page, end));
        page = end;
    }
}

}  // namespace

// Full scale maps to 32767. A sample of 1.2 scales to about 39320 and is held at 32767, because
// converting a value outside the range of the type would be undefined.
std::int16_t ToPcm16(float sample) {
    const double scaled = std::round(static_cast<double>(sample) * 32767.0);
    return static_cast<std::int16_t>(std::clamp(scaled, -32768.0, 32767.0));
}

void WriteWav(const std::filesystem::path& path, const Samples& samples) {
    SF_INFO info{};
    info.samplerate = kSampleRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    MemoryFile memory;
    SF_VIRTUAL_IO io = MemoryIo();
    {
        const SoundFile file = Open(path, info, memory, io);
        std::vector<short> pcm(samples.size());
        std::transform(samples.begin(), samples.end(), pcm.begin(), ToPcm16);
        const auto count = static_cast<sf_count_t>(pcm.size());
        CheckWritten(path, file.get(), count, sf_write_short(file.get(), pcm.data(), count));
    }  // closing fills in the header
    Save(path, memory.bytes);
}

void WriteOgg(const std::filesystem::path& path, const StereoSamples& samples, double quality,
              std::uint32_t serial) {
    MemoryFile memory;
    SF_VIRTUAL_IO io = MemoryIo();
    {
        SF_INFO info{};
        info.samplerate = kSampleRate;
        info.channels = 2;
        info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
        const SoundFile file = Open(path, info, memory, io);
        // The quality has to be set before the first samples are written, as the encoder is set up
        // by then.
        sf_command(file.get(), SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof(quality));
        std::vector<float> interleaved(samples.size() * 2);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            interleaved[2 * i] = samples.left[i];
            interleaved[2 * i + 1] = samples.right[i];
        }
        // The Vorbis encoder is fed in blocks: one huge write overruns its analysis buffer.
        constexpr std::size_t block = 4096;
        // The last block takes what is left: 10000 frames go out as 4096, 4096 and 1808. Counts
        // are in frames, but the buffer holds two floats per frame, hence the doubled offset.
        for (std::size_t at = 0; at < samples.size(); at += block) {
            const auto frames = static_cast<sf_count_t>(std::min(block, samples.size() - at));
            CheckWritten(path, file.get(), frames,
                         sf_writef_float(file.get(), interleaved.data() + 2 * at, frames));
        }
    }
    // Works on the closed stream, so the final pages are there too, and runs before Save so that
    // only the finished bytes reach the disk.
    SetOggSerial(path, memory.bytes, serial);
    Save(path, memory.bytes);
}

}  // namespace synth
