// The browser's sound file reader: any bytes are refused with a reason, or decode in bounded blocks
// without end or fault, before and after a rewind.
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/audio/vorbis/vorbis_sound_file.hpp"
#include "fuzz_targets.hpp"
#include "scratch_folder.hpp"

#if defined(__SANITIZE_ADDRESS__)
#define CATNAP_LEAK_CHECKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CATNAP_LEAK_CHECKS 1
#endif
#endif
#ifdef CATNAP_LEAK_CHECKS
#include <sanitizer/lsan_interface.h>
#endif

namespace catnap_fuzz {

namespace {

// Enough for a few seconds of the game's sounds; a short input that decodes to more is cut there.
constexpr std::int64_t kMostFrames = std::int64_t{1} << 18;
constexpr std::int64_t kBlock = 1000;

}  // namespace

std::string FuzzVorbisSoundFile(std::string_view input) {
    // The reader opens files, so each input is written to one of this process's own.
    const std::filesystem::path file = ScratchFolder() / "sound.ogg";
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(input.data(), static_cast<std::streamsize>(input.size()));
    std::string reason;
    std::unique_ptr<engine::SoundFile> sound;
    {
#ifdef CATNAP_LEAK_CHECKS
        // libvorbisfile 1.3.7 leaks its list of a link's serial numbers when a chained file breaks off
        // while it looks for the links' ends (_bisect_forward_serialno returns without freeing it):
        // not ours to mend. What the reader itself would leak shows in its tests, which run under the
        // leak checker too.
        __lsan::ScopedDisabler libraryLeaks;
#endif
        sound = engine::OpenVorbisSoundFile(file, reason);
    }
    if (!sound)
        return reason.empty() ? "a refusal without a reason" : std::string();
    const int channels = sound->format().channels;
    if (channels < 1 || channels > 255)
        return "an opened file with " + std::to_string(channels) + " channels";
    std::vector<float> block(static_cast<std::size_t>(kBlock) * channels);
    for (std::int64_t total = 0; total < kMostFrames;) {
        const std::int64_t n = sound->Read(block.data(), kBlock);
        if (n < 0 || n > kBlock)
            return "a read of " + std::to_string(n) + " frames where at most 1000 were asked";
        if (n == 0)
            break;
        total += n;
    }
    // Back at the start it reads on as bounded. A damaged file may decode differently the second
    // time (after a gap the decoder finds its way back in elsewhere), so only a whole file promises
    // the same frames again (tests/engine/audio/sound_file_test.cpp).
    if (sound->Rewind()) {
        const std::int64_t again = sound->Read(block.data(), kBlock);
        if (again < 0 || again > kBlock)
            return "a read of " + std::to_string(again) + " frames where at most 1000 were asked";
    }
    return {};
}

}  // namespace catnap_fuzz
